#include "fitting/fit_table_source.h"

#include "model/grain_node.h"
#include "model/shells.h"

namespace grainex {

FitTableSource modelTableSource(const StGrainPrm& grain, const std::vector<StShellsPrm>& shells)
{
    FitTableSource source{grainPrmShortText(grain), {}};
    for (const StShellsPrm& shell : shells)
        source.sections.push_back(shellRowText(shell));
    return source;
}

FitTableSource fileTableSource(std::string_view header)
{
    return {std::string(header), {}};
}

}  // namespace grainex
