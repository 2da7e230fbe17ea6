// The histogram text table and the choice of a histogram file's form.
#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "common/number_text.h"
#include "common/output_file.h"
#include "common/text_table.h"
#include "histogram/hist_files.h"
#include "histogram/hist_messages.h"

namespace grainex {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::array<const char*, 4> kColumnLabels = {"Rii", "Rij", "Rjj", "Rji"};

bool contains(const std::string& name, std::string_view part)
{
    return name.find(part) != std::string::npos;
}

// The column titles and the data lines; the compact form keeps only the bins
// where some histogram counts a pair.
std::string tableText(const StResPdh& pdh, bool compact, std::int32_t& rows)
{
    std::ostringstream table;
    table << "# d(r)";
    for (std::size_t h = 0; h < pdh.hist.size(); ++h)
        table << '\t' << kColumnLabels.at(h);
    table << kLineEnd;
    std::vector<double> line(1 + pdh.hist.size());
    rows = 0;
    for (std::size_t k = 0; k < pdh.nbins(); ++k) {
        if (compact && std::none_of(pdh.hist.begin(), pdh.hist.end(), [k](const auto& h) { return h[k] > 0; }))
            continue;
        line[0] = pdh.distances[k];
        for (std::size_t h = 0; h < pdh.hist.size(); ++h)
            line[1 + h] = pdh.hist[h][k];
        writeNumberLine(table, line);
        ++rows;
    }
    return table.str();
}

std::string headText(const StResPdh& pdh, const HistSaveModel& model, std::int32_t rows)
{
    std::ostringstream head;
    head << (pdh.kind == 1 ? "#: RDH file" : "#: PDH file") << kLineEnd;
    head << "#: bin mode: " << (pdh.oneBinMode ? "single" : "double") << kLineEnd;
    if (pdh.kind == 1 && !model.hcpSequence.empty())
        head << "#: " << model.hcpSequence << kLineEnd;
    StFileHeader header;
    header.rows = rows;
    header.cols = static_cast<std::int32_t>(pdh.hist.size()) + 1;
    header.structure = model.structureName;
    writeFileHeader(head, header, model.grainPrm, model.date, model.time);
    // The shortest form that reads back exactly: what was typed for a usual width ("0.0625").
    head << "#binWidth: " << roundTripText(pdh.binWidth) << kLineEnd;
    head << "#comment: " << kLineEnd;
    return head.str();
}

bool saveHistText(const std::string& name, const StResPdh& pdh, const HistSaveModel& model, CalcHost& host)
{
    OutputFile file;
    std::string reason;
    if (!file.open(name, reason)) {
        host.msgDlgErr(histmsg::openForWriting(name));
        return false;
    }
    std::int32_t rows = 0;
    const std::string table = tableText(pdh, contains(name, ".his"), rows);
    file.stream() << headText(pdh, model, rows) << table;
    if (!file.commit(reason)) {
        host.log(reason);
        host.msgDlgErr(histmsg::writeFailed(name));
        return false;
    }
    host.log("histogram data were saved to file:");
    host.log(name);
    return true;
}

}  // namespace

bool saveHist(const std::string& name, const StResPdh& pdh, const HistSaveModel& model, CalcHost& host)
{
    if (contains(name, ".bhs"))
        return saveHistBinary(name, pdh, model.grainPrm, host);
    if (pdh.hist.size() > 1 && model.sepFiles)
        return saveHistSep(name, pdh, model, host);
    return saveHistText(name, pdh, model, host);
}

std::vector<std::string> histSaveFiles(const std::string& name, bool sepFiles)
{
    std::vector<std::string> files = {name};
    if (sepFiles && !contains(name, ".bhs"))
        for (const std::string& file : sepFileNames(name))
            if (file != name)  // a summary saved under the name given
                files.push_back(file);
    return files;
}

}  // namespace grainex
