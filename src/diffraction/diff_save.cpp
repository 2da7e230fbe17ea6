// Writing the pattern, G(r) and δ(r) files.
#include <array>
#include <filesystem>
#include <sstream>

#include "common/number_text.h"
#include "common/output_file.h"
#include "common/text_table.h"
#include "diffraction/diff_files.h"
#include "histogram/hist_messages.h"

namespace grainex {
namespace {

constexpr const char* kLineEnd = "\r\n";

bool contains(const std::string& name, std::string_view part)
{
    return name.find(part) != std::string::npos;
}

void writeHeader(std::ostream& out, const ResultFileModel& model, std::uint64_t rows)
{
    StFileHeader header;
    header.rows = static_cast<std::int32_t>(rows);
    header.cols = 0;
    header.structure = model.structureName;
    writeFileHeader(out, header, model.grainPrm, model.date, model.time);
}

void writePoints(std::ostream& out, const StDataGeneric<double>& x, const StDataGeneric<double>& y, std::uint64_t count,
                 int significant)
{
    for (std::uint64_t i = 0; i < count; ++i)
        writeNumberLine(out, std::array{x[i], y[i]}, significant);
}

// Writes the text through a temporary that replaces the file when all of it
// is written; logs savedLine and the name.
bool writeResultFile(const std::string& name, const std::string& text, const char* savedLine, CalcHost& host)
{
    OutputFile file;
    std::string reason;
    if (!file.open(name, reason)) {
        host.log(reason);
        host.msgDlgErr(histmsg::openForWriting(name));
        return false;
    }
    file.stream() << text;
    if (!file.commit(reason)) {
        host.log(reason);
        host.msgDlgErr(histmsg::writeFailed(name));
        return false;
    }
    host.log(savedLine);
    host.log(name);
    return true;
}

bool refusedEmpty(std::uint64_t count, const char* message, CalcHost& host)
{
    if (count != 0)
        return false;
    host.msgDlgErr(message);
    return true;
}

}  // namespace

bool savePattern(const std::string& name, const StDiffPattern& pattern, const ResultFileModel& model,
                 const std::string& lambdaText, CalcHost& host)
{
    if (refusedEmpty(pattern.count, kEmptyPattern, host))
        return false;
    std::ostringstream text;
    if (contains(name, ".diff")) {
        writeHeader(text, model, pattern.count);
        text << "#lambda: " << lambdaText << kLineEnd;
    }
    text << '#' << (pattern.streamOptions & StDiffPattern::Q ? "Q\t" : "2*Theta\t")
         << (pattern.streamOptions & StDiffPattern::S ? "S" : "I") << kLineEnd;
    text << pattern;
    return writeResultFile(name, text.str(), kPatternSaved, host);
}

bool saveGr(const std::string& name, const StGrRes& gr, const ResultFileModel& model, bool lorch,
            const std::string& qMaxText, CalcHost& host)
{
    if (refusedEmpty(gr.count, kEmptyGr, host))
        return false;
    std::ostringstream text;
    if (std::filesystem::path(name).extension() == ".gr") {
        writeHeader(text, model, gr.count);
        text << "#wf:\t" << (lorch ? 1 : 0) << kLineEnd;
        text << "#Qmax:\t" << qMaxText << kLineEnd;
        text << "# r\tG(r)" << kLineEnd;
    }
    writePoints(text, gr.r, gr.g, gr.count, 9);
    return writeResultFile(name, text.str(), kGrSaved, host);
}

bool saveDr(const std::string& name, const StResPdh& delta, const ResultFileModel& model, CalcHost& host)
{
    if (refusedEmpty(delta.nbins(), kEmptyDr, host))
        return false;
    std::ostringstream text;
    writeHeader(text, model, delta.nbins());
    text << "# r\tD(r)" << kLineEnd;
    writePoints(text, delta.distances, delta.hist[0], delta.nbins(), 6);
    return writeResultFile(name, text.str(), kDrSaved, host);
}

bool saveCommand(CalcHost& host, const std::function<bool()>& save)
{
    host.log(kSaveCommandFrame);
    const bool saved = save();
    if (!saved)
        host.log(kSaveCommandFailed);
    host.log(kSaveCommandFrame);
    return saved;
}

}  // namespace grainex
