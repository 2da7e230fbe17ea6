// A biatomic result as three one-histogram text files, A–A, A–B and B–B, and
// the summary file that names them.
#include <array>
#include <filesystem>
#include <sstream>

#include "common/number_text.h"
#include "common/output_file.h"
#include "histogram/hist_files.h"
#include "histogram/hist_messages.h"

namespace grainex {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kParts = 3;

// How one of the three files names its pair.
struct PartNames {
    const char* suffix;  // before the extension
    const char* type;    // "#:type:" line
    const char* column;  // column title
};
constexpr std::array<PartNames, kParts> kPartNames = {{
    {".ii", "PDH I-I distribution", "II"},
    {".ij", "PDH I-J distribution", "IJ"},
    {".jj", "PDH J-J distribution", "JJ"},
}};

// The elements of each pair, the first and second name of the model.
std::array<std::pair<std::string, std::string>, kParts> pairNames(const StGrainPrm& prm)
{
    return {{{prm.atomName1, prm.atomName1}, {prm.atomName1, prm.atomName2}, {prm.atomName2, prm.atomName2}}};
}

// The model as one file's header shows it: monoatomic, its atoms line naming
// the pair ("Zn", "Zn-S", "S").
StGrainPrm pairModel(const StGrainPrm& prm, std::size_t part)
{
    StGrainPrm shown = prm;
    shown.biatomic = false;
    shown.atomName1 = part == 1 ? prm.atomName1 + "-" + prm.atomName2 : part == 0 ? prm.atomName1 : prm.atomName2;
    return shown;
}

// One file's text, its size tag filled in after the data.
class PartText {
public:
    PartText(const StResPdh& pdh, const HistSaveModel& model, std::size_t part)
    {
        const PartNames& names = kPartNames[part];
        text_ << "#:hsize:\t14" << kLineEnd;
        text_ << "#:type:\t " << names.type << kLineEnd;
        header_.structure = model.structureName;
        header_.setSizeRC(static_cast<std::int32_t>(std::to_string(pdh.nbins()).size()), 1);
        writeFileHeader(text_, header_, pairModel(model.grainPrm, part), model.date, model.time);
        text_ << "#binwidth:\t" << num6(pdh.binWidth) << kLineEnd;
        text_ << "#comment:\tPDH with no empty slots" << kLineEnd;
        text_ << "#d(r)\t" << names.column << kLineEnd;
    }
    void addLine(double r, double value)
    {
        text_ << num6(r) << '\t' << num6(value) << kLineEnd;
        ++rows_;
    }
    std::string finish()
    {
        header_.updateSizeTag(text_, rows_, 1);
        return text_.str();
    }

private:
    std::ostringstream text_;
    StFileHeader header_;
    std::int32_t rows_ = 0;
};

std::string absoluteName(const std::string& name)
{
    std::error_code error;
    const auto path = std::filesystem::absolute(name, error);
    return error ? name : path.lexically_normal().string();
}

// The summary: the three files' full names, one a line, no line end after the
// last.
bool saveSummary(const std::string& name, const std::array<std::string, kParts>& partFiles, CalcHost& host)
{
    OutputFile file;
    std::string reason;
    if (!file.open(name, reason)) {
        host.log(reason);
        host.msgDlgErr(histmsg::openForWriting(name));
        return false;
    }
    std::string text;
    for (const auto& part : partFiles)
        text += (text.empty() ? "" : kLineEnd) + absoluteName(part);
    file.stream() << text;
    if (!file.commit(reason)) {
        host.log(reason);
        host.msgDlgErr(histmsg::writeFailed(name));
        return false;
    }
    host.log("summary " + name);
    host.log("*");
    return true;
}

}  // namespace

std::vector<std::string> sepFileNames(const std::string& name)
{
    const std::string ext = std::filesystem::path(name).extension().string();
    const std::string base = name.substr(0, name.size() - ext.size());
    std::vector<std::string> names;
    for (const PartNames& part : kPartNames)
        names.push_back(base + part.suffix + ext);
    names.push_back(base + ".hsm");
    return names;
}

bool saveHistSep(const std::string& name, const StResPdh& pdh, const HistSaveModel& model, CalcHost& host)
{
    const std::vector<std::string> names = sepFileNames(name);
    std::array<std::string, kParts> partFiles;
    std::array<OutputFile, kParts> files;
    std::string reason;
    for (std::size_t part = 0; part < kParts; ++part) {
        partFiles[part] = names[part];
        if (!files[part].open(partFiles[part], reason)) {
            host.msgDlgErr("Error, couldn't open file for writing");
            host.log(" error during file writing");
            return false;
        }
    }

    std::array<PartText, kParts> texts = {PartText(pdh, model, 0), PartText(pdh, model, 1), PartText(pdh, model, 2)};
    const bool compact = std::filesystem::path(name).extension() == ".his";
    for (std::size_t k = 0; k < pdh.nbins(); ++k)
        for (std::size_t part = 0; part < kParts; ++part)
            if (!compact || pdh.hist[part][k] != 0)
                texts[part].addLine(pdh.distances[k], pdh.hist[part][k]);
    for (std::size_t part = 0; part < kParts; ++part) {
        files[part].stream() << texts[part].finish();
        if (!files[part].commit(reason)) {
            host.log(reason);
            host.msgDlgErr(histmsg::writeFailed(partFiles[part]));
            return false;
        }
    }

    host.log("*");
    host.log("histogram data were saved to files:");
    const auto pairs = pairNames(model.grainPrm);
    for (std::size_t part = 0; part < kParts; ++part)
        host.log("histogram " + pairs[part].first + "-" + pairs[part].second + partFiles[part]);
    return saveSummary(names.back(), partFiles, host);
}

}  // namespace grainex
