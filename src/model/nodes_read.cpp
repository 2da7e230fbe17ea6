// Loading grain models. Each record is one line (two in DL_POLY files) and
// each number a whole blank-separated field; further fields on a line are
// ignored, as extended XYZ files carry them. Blank lines between records are
// skipped.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>

#include "common/number_text.h"
#include "common/text_lines.h"
#include "model/nodes_file.h"

namespace grainex {
namespace {

namespace fs = std::filesystem;

// The shortest record ("X 0 0 0" and its line end): no count found in a file
// reserves room for more records than its bytes can hold.
constexpr std::size_t kShortestRecord = 8;
// Comment and title lines are kept up to this length.
constexpr std::size_t kCommentLimit = 127;
constexpr std::size_t kProgressEvery = 8192;
// The largest distance to expect in a loaded model, per largest distance of
// an atom from the centre: the diameter with a margin.
constexpr double kMaxDistPerRadius = 2.02;

bool contains(const std::string& name, const char* part)
{
    return name.find(part) != std::string::npos;
}

// Position of the name in the element table's names; the last name found is
// kept, since the atoms of one element follow each other in most files.
class ElementLookup {
public:
    explicit ElementLookup(const std::vector<std::string>& names) : names_(names) {}

    std::int32_t indexOf(std::string_view name)
    {
        if (name == lastName_)
            return lastIndex_;
        const auto it = std::find(names_.begin(), names_.end(), name);
        lastName_ = std::string(name);
        lastIndex_ = it == names_.end() ? -1 : static_cast<std::int32_t>(it - names_.begin());
        return lastIndex_;
    }

private:
    const std::vector<std::string>& names_;
    std::string lastName_;
    std::int32_t lastIndex_ = -1;
};

class NodesReader {
public:
    NodesReader(std::string_view text, NodesFormat format, const std::string& name, const StGrainPrm& current,
                const std::vector<std::string>& elementNames, CalcHost& host)
        : text_(withoutByteOrderMark(text)), lines_(text_), format_(format), name_(name), elements_(elementNames),
          host_(host)
    {
        load_.grainPrm = current;
    }

    bool run(NodesLoad& load)
    {
        host_.log("==============================");
        host_.log("Data from file: " + name_);
        host_.setProgressMax(static_cast<std::int64_t>(text_.size()));
        try {
            if (!readPreamble() || !readRecords())
                return false;
        } catch (const std::bad_alloc&) {
            host_.log("not enough memory for the atoms of the file");
            return failed();
        }
        finish();
        load = std::move(load_);
        return true;
    }

private:
    bool readPreamble()
    {
        switch (format_) {
        case NodesFormat::Nodes:
        case NodesFormat::HcpNodes:
            return readHeaderPreamble() && countedRecords(header().rows);
        case NodesFormat::Xyz:
            return readXyzPreamble();
        case NodesFormat::DlPoly:
            return readDlPolyPreamble();
        case NodesFormat::HeaderAndCoordinates:
            // The line after the header (a tag and a value) and one more precede the coordinates.
            if (!readHeaderPreamble())
                return false;
            skipLines(2);
            return true;
        }
        return false;
    }

    HeaderRead& header() { return *load_.header; }

    bool readHeaderPreamble()
    {
        load_.header.emplace();
        const bool read = readMainHeader(lines_, header());
        for (const std::string& line : header().logLines)
            host_.log(line);
        if (!read)
            return failedAt("the file header cannot be read");
        applyHeaderRead(header(), load_.grainPrm);
        if (format_ == NodesFormat::HeaderAndCoordinates)
            load_.generator = makeHeaderGenerator(header(), load_.grainPrm);
        else
            load_.generator = std::make_unique<xyzNodes>();
        return true;
    }

    bool readXyzPreamble()
    {
        std::string_view line;
        if (!lines_.next(line))
            return failedAt("the number of atoms is missing");
        FieldScanner fields(line);
        const auto count = fields.integer();
        if (!count)
            return failedAt("the number of atoms cannot be read");
        if (!lines_.next(line))
            return failedAt("the comment line is missing");
        load_.generator = std::make_unique<xyzNodes>();
        return countedRecords(*count);
    }

    bool readDlPolyPreamble()
    {
        std::string_view line;
        if (!lines_.next(line))
            return failedAt("the title line is missing");
        host_.log("comment: " + std::string(line.substr(0, kCommentLimit)));
        if (!lines_.next(line))
            return failedAt("levcfg, imcon and the number of atoms are missing");
        FieldScanner fields(line);
        const auto levcfg = fields.integer();
        const auto imcon = fields.integer();
        const auto count = fields.integer();
        if (!levcfg || !imcon || !count)
            return failedAt("levcfg, imcon and the number of atoms cannot be read");
        if (*levcfg < 0 || *levcfg > 2)
            return failedAt("levcfg must be 0, 1 or 2");
        extraLinesPerAtom_ = static_cast<int>(*levcfg);
        // A configuration without periodic boundaries (imcon 0) has no cell.
        if (*imcon > 0)
            for (int row = 0; row < 3; ++row)
                if (!lines_.next(line) || !readNumbers(line, 3))
                    return failedAt("the cell vectors cannot be read");
        load_.generator = std::make_unique<xyzNodes>();
        load_.grainPrm.structure = kStructDlPoly;
        return countedRecords(*count);
    }

    static bool readNumbers(std::string_view line, int count)
    {
        FieldScanner fields(line);
        for (int i = 0; i < count; ++i)
            if (!fields.number())
                return false;
        return true;
    }

    void skipLines(int count)
    {
        std::string_view line;
        for (int i = 0; i < count; ++i)
            lines_.next(line);
    }

    bool countedRecords(long long count)
    {
        if (count <= 0)
            return noAtoms();
        expected_ = static_cast<std::size_t>(count);
        load_.nodes.reserve(std::min(expected_, text_.size() / kShortestRecord));
        return true;
    }

    // The next line that holds more than blanks.
    bool nextRecordLine(std::string_view& line)
    {
        while (lines_.next(line))
            if ((!line.empty() && line[0] != ' ' && line[0] != '\t') || !FieldScanner(line).atEnd())
                return true;
        return false;
    }

    bool readRecords()
    {
        const bool counted = format_ != NodesFormat::HeaderAndCoordinates;
        std::string_view line;
        while (!counted || recordsRead_ < expected_) {
            if (!nextRecordLine(line)) {
                if (counted)
                    return failed("the file ends after " + std::to_string(recordsRead_) + " of " +
                                  std::to_string(expected_) + " atoms");
                break;
            }
            StGrainNode& node = load_.nodes.emplace_back();
            if (!readRecord(line, node))
                return false;
            // Every pair distance (at most 2 r), the largest one expected
            // (2.02 r) and their squares must stay finite.
            const double r2 = calcRadius2(node.x, node.y, node.z);
            if (!std::isfinite(kMaxDistPerRadius * kMaxDistPerRadius * r2))
                return failedAt("the atom lies too far from the centre");
            node.r = std::sqrt(r2);
            largestR_ = std::max(largestR_, node.r);
            if (++recordsRead_ % kProgressEvery == 0)
                host_.setProgress(static_cast<std::int64_t>(text_.size() - lines_.rest().size()));
        }
        return !load_.nodes.empty() || noAtoms();
    }

    bool readRecord(std::string_view line, StGrainNode& node)
    {
        FieldScanner fields(line);
        switch (format_) {
        case NodesFormat::Nodes:
        case NodesFormat::HcpNodes:
            if (!nameField(fields, node) || !coordinates(fields, node))
                return failedAt(format_ == NodesFormat::Nodes ? "a record needs a name and x, y, z"
                                                              : "a record needs a name, x, y, z and the layer");
            if (format_ == NodesFormat::HcpNodes && !layerField(fields, node))
                return failedAt("a record needs a name, x, y, z and the layer");
            if (node.elemIndex < 0)
                host_.log("ERROR, atom name " + node.atomName.str() + " is not recognized ");
            return true;
        case NodesFormat::Xyz:
            return (nameField(fields, node) && coordinates(fields, node)) ||
                   failedAt("a record needs a name and x, y, z");
        case NodesFormat::HeaderAndCoordinates:
            return (coordinates(fields, node) && nameField(fields, node)) ||
                   failedAt("a record needs x, y, z and a name");
        case NodesFormat::DlPoly:
            return readDlPolyRecord(fields, node);
        }
        return false;
    }

    // The name line ("name index" or, as this program writes it,
    // "name index:layer") gives only the name; the coordinates follow on the
    // next line, then levcfg lines of velocities and forces.
    bool readDlPolyRecord(FieldScanner& nameLine, StGrainNode& node)
    {
        nameField(nameLine, node);
        std::string_view line;
        if (!lines_.next(line))
            return failed("the file ends before the coordinates of atom " + std::to_string(recordsRead_ + 1));
        FieldScanner fields(line);
        if (!coordinates(fields, node))
            return failedAt("x, y, z expected");
        for (int i = 0; i < extraLinesPerAtom_; ++i)
            if (!lines_.next(line))
                return failed("the file ends before the velocities or forces of atom " +
                              std::to_string(recordsRead_ + 1));
        return true;
    }

    bool nameField(FieldScanner& fields, StGrainNode& node)
    {
        const auto name = fields.word();
        if (!name)
            return false;
        node.atomName = AtomName(*name);
        node.elemIndex = elements_.indexOf(*name);
        return true;
    }

    static bool coordinates(FieldScanner& fields, StGrainNode& node)
    {
        const auto x = fields.number();
        const auto y = x ? fields.number() : std::nullopt;
        const auto z = y ? fields.number() : std::nullopt;
        if (!z)
            return false;
        node.x = *x;
        node.y = *y;
        node.z = *z;
        return true;
    }

    static bool layerField(FieldScanner& fields, StGrainNode& node)
    {
        const auto layer = fields.integer();
        if (!layer || *layer < INT32_MIN || *layer > INT32_MAX)
            return false;
        node.layer = static_cast<std::int32_t>(*layer);
        return true;
    }

    void finish()
    {
        StGrainPrm& prm = load_.grainPrm;
        const auto count = load_.nodes.size();
        if (format_ == NodesFormat::Xyz || format_ == NodesFormat::DlPoly) {
            load_.radiusText = fmtG(largestR_, 3);
            prm.radius = parseNumber(load_.radiusText).value_or(largestR_);
            host_.log("Rgrain=" + fmtG(largestR_, 5));
        }
        if (format_ == NodesFormat::HeaderAndCoordinates)
            host_.log("size= " + std::to_string(header().rows) + ", i= " + std::to_string(count));
        prm.maxDist = kMaxDistPerRadius * largestR_;

        // Stable: the atoms of one element keep the order of the file.
        NodeList& nodes = load_.nodes;
        if (!std::is_sorted(nodes.begin(), nodes.end(), sortByAtomName))
            std::stable_sort(nodes.begin(), nodes.end(), sortByAtomName);
        const auto firstKind = static_cast<std::size_t>(
            std::find_if(nodes.begin(), nodes.end(),
                         [&](const StGrainNode& n) { return n.atomName != nodes[0].atomName; }) -
            nodes.begin());
        host_.log("number of atoms of A lattice: " + std::to_string(firstKind));
        host_.log("number of atoms of B lattice: " + std::to_string(count - firstKind));
        prm.atomName1 = nodes.front().atomName;
        prm.atomName2 = nodes.back().atomName;
        prm.numOfAtomsA = firstKind;
        prm.numOfAtoms = count;
        prm.biatomic = prm.atomName1 != prm.atomName2;
        prm.fileName = name_;
        if (format_ != NodesFormat::DlPoly)
            prm.structure = load_.generator->structureCode();
        host_.setProgress(static_cast<std::int64_t>(text_.size()));
        host_.log("  *** data were loaded ***");
    }

    bool noAtoms() { return failed("the file holds no atoms"); }
    bool failedAt(const std::string& reason)
    {
        return failed("line " + std::to_string(lines_.lineNumber()) + ": " + reason);
    }
    // The reason, then what the program has always reported.
    bool failed(const std::string& reason)
    {
        host_.log(reason);
        return failed();
    }
    bool failed()
    {
        const std::string position = std::to_string(recordsRead_);
        host_.msgDlgErr("An error occurred during reading, propably wrong format on position " + position);
        host_.log("An error occurred during reading, no data loaded " + position);
        return false;
    }

    std::string_view text_;
    TextLines lines_;
    NodesFormat format_;
    const std::string& name_;
    ElementLookup elements_;
    CalcHost& host_;
    NodesLoad load_;
    std::size_t expected_ = 0;
    std::size_t recordsRead_ = 0;
    int extraLinesPerAtom_ = 0;
    double largestR_ = 0;
};

bool readFileText(const std::string& name, std::string& text, CalcHost& host)
{
    std::string error;
    if (readWholeFile(name, text, error))
        return true;
    host.msgDlgErr("Error, couldn't open file: " + name + " for reading");
    host.log(name + ": " + error);
    return false;
}

}  // namespace

NodesFormat nodesReadFormat(const std::string& name)
{
    if (contains(name, ".ndl"))
        return NodesFormat::Nodes;
    if (contains(name, ".xyz"))
        return NodesFormat::Xyz;
    if (contains(name, ".hcp"))
        return NodesFormat::HcpNodes;
    if (contains(name, ".poly") || contains(name, "CONFIG") || contains(name, "REVCON"))
        return NodesFormat::DlPoly;
    return NodesFormat::HeaderAndCoordinates;
}

bool readNodesText(std::string_view text, NodesFormat format, const std::string& name, const StGrainPrm& current,
                   const std::vector<std::string>& elementNames, CalcHost& host, NodesLoad& load)
{
    return NodesReader(text, format, name, current, elementNames, host).run(load);
}

bool openNodesFile(const std::string& name, const StGrainPrm& current, const std::vector<std::string>& elementNames,
                   CalcHost& host, NodesLoad& load)
{
    std::string text;
    return readFileText(name, text, host) &&
           readNodesText(text, nodesReadFormat(name), name, current, elementNames, host, load);
}

void applyNodesLoad(NodesLoad&& load, GrainModel& model, bool intoModified)
{
    (intoModified ? model.nodesMod : model.nodesIni) = std::move(load.nodes);
    model.grainPrm = std::move(load.grainPrm);
    model.generator = std::move(load.generator);
    model.centerGNindex = -1;
}

std::optional<std::array<std::string, 2>> pairFileEntries(std::string_view text, const std::string& pairName)
{
    TextLines lines(text);
    std::string_view date, before, after, tag;
    if (!lines.next(date) || !lines.next(tag) || !lines.next(before) || !lines.next(tag) || !lines.next(after) ||
        before.empty() || after.empty())
        return std::nullopt;
    const fs::path folder = fs::path(pairName).parent_path();
    const auto beside = [&](std::string_view file) { return (folder / fs::path(file)).string(); };
    return std::array{beside(before), beside(after)};
}

bool openNodesPair(const std::string& name, const StGrainPrm& current, const std::vector<std::string>& elementNames,
                   CalcHost& host, NodesPairLoad& pair)
{
    std::string text;
    if (!readFileText(name, text, host))
        return false;
    host.log("*** reading the file: " + name);
    const auto entries = pairFileEntries(text, name);
    if (!entries) {
        host.msgDlgErr("Error, the pair file " + name + " does not name the two nodes files");
        return false;
    }
    std::string_view date;
    TextLines(text).next(date);
    host.log(std::string(date));
    NodesPairLoad fresh;
    if (!openNodesFile((*entries)[0], current, elementNames, host, fresh.before) ||
        !openNodesFile((*entries)[1], fresh.before.grainPrm, elementNames, host, fresh.after))
        return false;
    pair = std::move(fresh);
    return true;
}

void applyNodesPair(NodesPairLoad&& pair, GrainModel& model)
{
    model.nodesIni = std::move(pair.before.nodes);
    applyNodesLoad(std::move(pair.after), model, true);
}

}  // namespace grainex
