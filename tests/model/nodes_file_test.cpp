// Nodes files: the bytes saved, every format read back, and what a load sets
// or, when it fails, leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/text_lines.h"
#include "model/nodes_file.h"
#include "support/grains.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"
#include "support/unprivileged_files.h"

using namespace grainex;
using grainex::testing::fileText;
using grainex::testing::RecordingHost;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(GRAINEX_FIXTURES_DIR) / "nodes";

std::int32_t indexOf(const std::string& name)
{
    return grainex::testing::elementIndex(name);
}

NodesSaveTexts saveTexts(std::vector<std::string> description = {})
{
    return {std::move(description), "Zn", "S", "5.4093", "8", "07.06.2024", "10:11:12"};
}

std::vector<std::string> nodeTexts(const NodeList& nodes)
{
    std::vector<std::string> texts;
    for (const StGrainNode& node : nodes)
        texts.push_back(nodeText(node));
    return texts;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    TextLines reader(text);
    std::string_view line;
    while (reader.next(line))
        lines.emplace_back(line);
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A zinc-blende grain whose atoms of the first kind (Zn) come before those of
// the second (S), which sort first: a load must regroup them.
GrainModel zincBlende()
{
    grainex::testing::GrainSpec spec;
    spec.a = "5.4093";
    spec.radius = "8";
    spec.lattice = LatticeChoice::ZincBlende;
    spec.biatomic = true;
    spec.elementA = "Zn";
    spec.elementB = "S";
    GrainModel model = grainex::testing::builtModel(spec);
    for (std::size_t i = 0; i < model.nodesIni.size(); ++i)
        model.nodesIni[i].layer = static_cast<std::int32_t>(i % 3);
    return model;
}

NodeList sortedByName(NodeList nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), sortByAtomName);
    return nodes;
}

class NodesFileTest : public grainex::testing::TempFolderTest {
protected:
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    void save(const std::string& name, const GrainModel& model, const NodesSaveTexts& texts = saveTexts())
    {
        RecordingHost host;
        ASSERT_TRUE(saveNodes(name, model, texts, host)) << name;
        EXPECT_TRUE(host.errors().empty());
    }

    NodesLoad load(const std::string& name, const StGrainPrm& current = {})
    {
        RecordingHost host;
        NodesLoad loaded;
        EXPECT_TRUE(openNodesFile(name, current, grainex::testing::shippedElementNames(), host, loaded)) << name;
        EXPECT_TRUE(host.errors().empty()) << name << ": " << (host.errors().empty() ? "" : host.errors()[0]);
        return loaded;
    }

    GrainModel loadedModel(const std::string& name)
    {
        GrainModel model;
        applyNodesLoad(load(name), model, false);
        return model;
    }
};

TEST_F(NodesFileTest, SavesAnFccGrainInTheNodesFormat)
{
    grainex::testing::GrainSpec spec;
    spec.a = "3.61";
    spec.radius = "3.61";
    const GrainModel model = grainex::testing::builtModel(spec);
    const std::string name = path("grain.ndl");
    RecordingHost host;
    ASSERT_TRUE(saveNodes(name, model, saveTexts(), host));
    EXPECT_EQ(host.lines(), std::vector<std::string>{"nodes were saved to file: " + name});

    const std::vector<std::string> lines = linesOf(fileText(name));
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(lines[0], "#:hsize:\t10     ");
    EXPECT_EQ(lines[1], "#date: 07.06.2024, 10:11:12");
    EXPECT_EQ(lines[2], "#sizeRC: 19\t0");
    EXPECT_EQ(lines[5], "#structure: fcc");
    EXPECT_EQ(lines[8], "#atoms: Cu");
    EXPECT_EQ(lines[9], "#numOfatoms: 19");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 10, lines.end()), nodeTexts(model.nodesIni));
    EXPECT_EQ(fileText(name).find('\n'), 17u);  // CR LF

    const NodesLoad loaded = load(name);
    EXPECT_EQ(nodeTexts(loaded.nodes), nodeTexts(model.nodesIni));
    EXPECT_EQ(loaded.grainPrm.numOfAtoms, 19u);
    EXPECT_DOUBLE_EQ(loaded.grainPrm.maxDist, 2.02 * 3.61);
    EXPECT_EQ(loaded.generator->name(), "xyz");
    EXPECT_EQ(loaded.grainPrm.structure, kStructFromFile);
    EXPECT_EQ(loaded.grainPrm.fileName, name);
    EXPECT_EQ(loaded.nodes[0].elemIndex, indexOf("Cu"));
}

TEST_F(NodesFileTest, WritesTheDescriptionAsExtendedHeaderLines)
{
    const std::string name = path("described.hcp");
    save(name, zincBlende(), saveTexts({"first", "", "third line"}));
    const std::vector<std::string> lines = linesOf(fileText(name));
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{"#:hsize:\t14     ", "#:dsize:\t3", "#:first", "#:", "#:third line",
                                        "#date: 07.06.2024, 10:11:12"}));
    EXPECT_EQ(lines[6], "#sizeRC: 110\t1");
    EXPECT_EQ(lines[12], "#atoms: Zn\tS");
    EXPECT_EQ(lines[14].substr(lines[14].rfind('\t')), "\t0");
    EXPECT_EQ(lines[15].substr(lines[15].rfind('\t')), "\t1");
}

// Each format, saved and read back: the model to the 6 digits of the node
// text, and a model read back saves to the same bytes again.
TEST_F(NodesFileTest, EveryFormatReadsBackWhatItSaved)
{
    const struct {
        const char* saved;
        const char* read;  // DL_POLY files are written without ".poly"
        std::vector<std::string> description;
    } cases[] = {
        {"m.ndl", "m.ndl", {"a model"}},
        {"m.hcp", "m.hcp", {}},
        {"m.xyz", "m.xyz", {"one comment line"}},
        {"m3.xyz", "m3.xyz", {"several", "comment lines"}},
        {"CONFIG.poly", "CONFIG", {"several", "comment lines"}},
    };
    const GrainModel model = zincBlende();
    // Each trip in a folder of its own, under the same names.
    for (const char* trip : {"first", "again", "twice"})
        fs::create_directory(folder_ / trip);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        save(path("first/") + c.saved, model, saveTexts(c.description));
        GrainModel first = loadedModel(path("first/") + c.read);
        const NodeList expected = sortedByName(model.nodesIni);
        EXPECT_EQ(nodeTexts(first.nodesIni), nodeTexts(expected));
        if (std::string(c.saved) == "m.hcp") {
            for (std::size_t i = 0; i < first.nodesIni.size(); ++i)
                EXPECT_EQ(first.nodesIni[i].layer, expected[i].layer);
        }
        EXPECT_EQ(first.grainPrm.numOfAtoms, model.nodesIni.size());
        EXPECT_EQ(first.grainPrm.numOfAtomsA, model.nodesIni.size() / 2);
        EXPECT_EQ(first.grainPrm.atomName1, "S");
        EXPECT_EQ(first.grainPrm.atomName2, "Zn");
        EXPECT_TRUE(first.grainPrm.biatomic);

        save(path("again/") + c.saved, first, saveTexts(c.description));
        const GrainModel second = loadedModel(path("again/") + c.read);
        save(path("twice/") + c.saved, second, saveTexts(c.description));
        EXPECT_EQ(fileText(folder_ / "twice" / c.read), fileText(folder_ / "again" / c.read));
    }
    EXPECT_EQ(linesOf(fileText(folder_ / "first/m.xyz"))[1], "one comment line");
    EXPECT_EQ(linesOf(fileText(folder_ / "first/m3.xyz"))[1], "file:m3.cmt");
    EXPECT_EQ(linesOf(fileText(folder_ / "first/m3.cmt"))[0], "source file: m3.xyz");
    EXPECT_EQ(linesOf(fileText(folder_ / "first/CONFIG.cmt")),
              (std::vector<std::string>{"source file: CONFIG", "******* Generated by Grainex64.  Zn, S, lp=5.4093, r=8",
                                        "several", "comment lines"}));
    EXPECT_FALSE(fs::exists(folder_ / "first/m.cmt"));
}

TEST_F(NodesFileTest, WritesDlPolyRecordsInFixedFields)
{
    GrainModel model = zincBlende();
    model.nodesIni.resize(2);
    model.nodesIni[1].layer = 4;
    model.grainPrm.maxDist = 10.1;
    save(path("REVCON.poly"), model);
    const std::vector<std::string> lines = linesOf(fileText(folder_ / "REVCON"));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "******* Generated by Grainex64.  Zn, S, lp=5.4093, r=8 " + std::string(17, '*'));
    EXPECT_EQ(lines[0].size(), 72u);
    EXPECT_EQ(lines[1], "         0         1         2                   1");
    EXPECT_EQ(lines[2], "             11.3625                   0                   0");
    EXPECT_EQ(lines[4], "                   0                   0             11.3625");
    EXPECT_EQ(lines[5], "Zn          0:0");
    EXPECT_EQ(lines[6], "               0                   0                   0");
    EXPECT_EQ(lines[7], "Zn          1:4");
}

TEST_F(NodesFileTest, SavesAndReadsThePairOfAModifiedModel)
{
    GrainModel model = zincBlende();
    model.nodesMod = model.nodesIni;
    for (StGrainNode& node : model.nodesMod)
        node.x *= 1.01;
    model.grainPrm.modified = true;
    model.currIsModified = true;
    const std::string name = path("model.bap");
    RecordingHost host;
    ASSERT_TRUE(saveNodes(name, model, saveTexts(), host));
    const std::string before = path("model_before.ndl"), after = path("model_after.ndl");
    EXPECT_EQ(host.lines(), (std::vector<std::string>{"before modification nodes were saved to file: " + before,
                                                      "after modification nodes were saved to file: " + after,
                                                      "file *.bap was created: " + name}));
    EXPECT_EQ(fileText(name),
              "#date: 07.06.2024, 10:11:12\r\n#before \r\n" + before + "\r\n#after \r\n" + after + "\r\n");

    NodesPairLoad pair;
    RecordingHost reading;
    ASSERT_TRUE(openNodesPair(name, {}, grainex::testing::shippedElementNames(), reading, pair));
    EXPECT_EQ(reading.lines()[0], "*** reading the file: " + name);
    EXPECT_EQ(reading.lines()[1], "#date: 07.06.2024, 10:11:12");
    GrainModel loaded;
    loaded.centerGNindex = 0;
    applyNodesPair(std::move(pair), loaded);
    EXPECT_EQ(loaded.centerGNindex, -1);
    EXPECT_EQ(nodeTexts(loaded.nodesIni), nodeTexts(sortedByName(model.nodesIni)));
    EXPECT_EQ(nodeTexts(loaded.nodesMod), nodeTexts(sortedByName(model.nodesMod)));

    // Names without a folder are found beside the pair file.
    fs::create_directory(folder_ / "elsewhere");
    fs::rename(before, folder_ / "elsewhere" / "b.ndl");
    fs::rename(after, folder_ / "elsewhere" / "a.ndl");
    std::ofstream(folder_ / "elsewhere" / "moved.bap") << "#date: d, t\n#before\nb.ndl\n#after\na.ndl\n";
    NodesPairLoad moved;
    EXPECT_TRUE(
        openNodesPair(path("elsewhere/moved.bap"), {}, grainex::testing::shippedElementNames(), reading, moved));
}

// Either file of a pair that cannot be read leaves both lists as they were.
TEST_F(NodesFileTest, LoadsAPairWholeOrNotAtAll)
{
    fs::copy_file(kFixtures / "good.ndl", folder_ / "good.ndl");
    std::ofstream(folder_ / "half.bap") << "#date: d, t\n#before\ngood.ndl\n#after\nmissing.ndl\n";
    std::ofstream(folder_ / "short.bap") << "#date: d, t\n#before\ngood.ndl\n";
    for (const char* name : {"half.bap", "short.bap"}) {
        NodesPairLoad pair;
        RecordingHost host;
        EXPECT_FALSE(openNodesPair(path(name), {}, grainex::testing::shippedElementNames(), host, pair)) << name;
        EXPECT_TRUE(pair.before.nodes.empty() && pair.after.nodes.empty()) << name;
        EXPECT_EQ(host.errors().size(), 1u) << name;
    }
}

TEST_F(NodesFileTest, RefusesSavesThatCannotBeDone)
{
    const GrainModel built = zincBlende();
    GrainModel empty;
    const std::string locked = path("locked.ndl");
    std::ofstream(locked) << "kept";
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder_, fs::perms::all);
    const struct {
        std::string name;
        const GrainModel& model;
        std::string message;
    } cases[] = {
        {locked, built, "Error, couldn't open file: " + locked + " for writing"},
        {path("no/folder.ndl"), built, "Error, couldn't open file: " + path("no/folder.ndl") + " for writing"},
        {path("model.txt"), built,
         "Error, the name " + path("model.txt") + " has none of the extensions .ndl, .hcp, .xyz, .poly, .bap"},
        {path("model.bap"), built,
         "Error, the model has not been modified: a pair file needs the nodes before and after modification"},
        {path("empty.ndl"), empty, "Error, there are no nodes to save to the file: " + path("empty.ndl")},
    };
    const grainex::testing::UnprivilegedFiles asNobody;
    for (const auto& c : cases) {
        RecordingHost host;
        EXPECT_FALSE(saveNodes(c.name, c.model, saveTexts(), host)) << c.name;
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.message});
        EXPECT_TRUE(host.lines().empty()) << c.name;
    }
    EXPECT_EQ(fileText(locked), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// Files made by other programs and other hands: what each kind of file sets.
TEST_F(NodesFileTest, ReadsFilesFromElsewhere)
{
    const NodesLoad xyz = load((kFixtures / "extended.xyz").string());
    EXPECT_EQ(nodeTexts(xyz.nodes),
              (std::vector<std::string>{"S\t     1.35\t     1.35\t     1.35", "S\t    -1.35\t    -1.35\t     1.35",
                                        "Zn\t        0\t        0\t        0", "Zn\t      2.7\t      2.7\t        0"}));
    EXPECT_EQ(xyz.grainPrm.numOfAtoms, 4u);
    EXPECT_EQ(xyz.grainPrm.numOfAtomsA, 2u);
    EXPECT_EQ(xyz.radiusText, "3.82");
    EXPECT_DOUBLE_EQ(xyz.grainPrm.radius, 3.82);
    EXPECT_FALSE(xyz.header);

    RecordingHost host;
    NodesLoad poly;
    const std::string config = (kFixtures / "CONFIG_velocities").string();
    ASSERT_TRUE(openNodesFile(config, {}, grainex::testing::shippedElementNames(), host, poly));
    EXPECT_EQ(nodeTexts(poly.nodes),
              (std::vector<std::string>{"Au\t        0\t      1.8\t      1.8", "Cu\t        0\t        0\t        0",
                                        "Cu\t      1.8\t      1.8\t        0"}));
    EXPECT_EQ(poly.grainPrm.structure, kStructDlPoly);
    EXPECT_EQ(poly.nodes[0].elemIndex, indexOf("Au"));
    EXPECT_EQ(host.lines(),
              (std::vector<std::string>{"==============================", "Data from file: " + config,
                                        "comment: CONFIG written by DL_POLY", "Rgrain=2.5456",
                                        "number of atoms of A lattice: 1", "number of atoms of B lattice: 2",
                                        "  *** data were loaded ***"}));

    const NodesLoad shell = load((kFixtures / "shell_coordinates.txt").string());
    EXPECT_EQ(shell.nodes.size(), 2u);
    EXPECT_EQ(shell.generator->name(), "bcc");
    EXPECT_EQ(shell.grainPrm.structure, kStructBcc);
    EXPECT_EQ(shell.grainPrm.shape, kShapeCube);
    EXPECT_EQ(shell.header->structureName, "bcc");

    const NodesLoad hcp = load((kFixtures / "mixed_line_ends.hcp").string());
    EXPECT_EQ(hcp.nodes.back().layer, 1);
    EXPECT_EQ(hcp.header->generator, HeaderGenerator::ZincBlende);
    EXPECT_EQ(hcp.generator->name(), "xyz");
    EXPECT_EQ(hcp.grainPrm.shape, kShapeCylinder);
}

// Atoms are grouped by name in ordinal order; within a name they keep the
// order of the file. Names missing from the element table get no element and,
// in nodes files, a log line each.
TEST_F(NodesFileTest, GroupsAtomsByNameKeepingFileOrder)
{
    const std::string xyzName = path("order.xyz");
    std::ofstream(xyzName) << "6\n\nZn 1 0 0\nCu 2 0 0\nCu 3 0 0\nZn 4 0 0\nQq 5 0 0\nCu 6 0 0\n";
    RecordingHost host;
    NodesLoad loaded;
    ASSERT_TRUE(openNodesFile(xyzName, {}, grainex::testing::shippedElementNames(), host, loaded));
    std::vector<double> xs;
    for (const StGrainNode& node : loaded.nodes)
        xs.push_back(node.x);
    EXPECT_EQ(xs, (std::vector<double>{2, 3, 6, 5, 1, 4}));
    EXPECT_EQ(loaded.grainPrm.numOfAtomsA, 3u);
    EXPECT_EQ(loaded.grainPrm.atomName1, "Cu");
    EXPECT_EQ(loaded.grainPrm.atomName2, "Zn");
    EXPECT_EQ(loaded.nodes[3].elemIndex, -1);
    EXPECT_TRUE(contains(host.lines(), "number of atoms of B lattice: 3"));
    EXPECT_FALSE(contains(host.lines(), "ERROR, atom name Qq is not recognized "));

    std::string ndl = fileText(kFixtures / "good.ndl");
    ndl.replace(ndl.rfind("Cu"), 2, "Qq");
    const std::string ndlName = path("unknown.ndl");
    std::ofstream(ndlName, std::ios::binary) << ndl;
    RecordingHost ndlHost;
    ASSERT_TRUE(openNodesFile(ndlName, {}, grainex::testing::shippedElementNames(), ndlHost, loaded));
    EXPECT_TRUE(contains(ndlHost.lines(), "ERROR, atom name Qq is not recognized "));
    EXPECT_TRUE(loaded.grainPrm.biatomic);
}

// A damaged file: the reason, then the program's box and log line with the
// number of atoms read; the load handed in is left as it was.
TEST_F(NodesFileTest, RefusesDamagedFilesAndLeavesTheLoadAlone)
{
    const struct {
        const char* file;
        const char* reason;
        int position;
    } cases[] = {
        {"empty.ndl", "line 0: the file header cannot be read", 0},
        {"garbage.ndl", "line 2: the file header cannot be read", 0},
        {"lattice_zero.ndl", "line 4: the file header cannot be read", 0},
        {"no_atoms.ndl", "the file holds no atoms", 0},
        {"no_atoms.xyz", "the file holds no atoms", 0},
        {"negative_count.xyz", "the file holds no atoms", 0},
        {"too_few_records.xyz", "the file ends after 2 of 3 atoms", 2},
        {"huge_count.xyz", "the file ends after 2 of 99999999999999 atoms", 2},
        {"out_of_range.xyz", "line 4: a record needs a name and x, y, z", 1},
        {"nan.xyz", "line 4: a record needs a name and x, y, z", 1},
        {"two_columns.xyz", "line 4: a record needs a name and x, y, z", 1},
        {"split_record.xyz", "line 4: a record needs a name and x, y, z", 1},
        {"far_atom.xyz", "line 4: the atom lies too far from the centre", 1},  // found by fuzzing
        {"no_layer.hcp", "line 11: a record needs a name, x, y, z and the layer", 0},
        {"CONFIG_levcfg3", "line 2: levcfg must be 0, 1 or 2", 0},
        {"REVCON_no_cell", "line 4: the cell vectors cannot be read", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = (kFixtures / c.file).string();
        NodesLoad untouched;
        untouched.nodes.resize(1);
        untouched.grainPrm.atomName1 = "before";
        RecordingHost host;
        EXPECT_FALSE(openNodesFile(name, {}, grainex::testing::shippedElementNames(), host, untouched));
        const std::string position = std::to_string(c.position);
        EXPECT_EQ(host.errors(),
                  std::vector<std::string>{"An error occurred during reading, propably wrong format on position " +
                                           position});
        const std::vector<std::string> lines = host.lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.reason);
        EXPECT_EQ(lines.back(), "An error occurred during reading, no data loaded " + position);
        EXPECT_EQ(untouched.nodes.size(), 1u);
        EXPECT_EQ(untouched.grainPrm.atomName1, "before");
    }

    RecordingHost host;
    NodesLoad untouched;
    const std::string missing = path("missing.ndl");
    EXPECT_FALSE(openNodesFile(missing, {}, grainex::testing::shippedElementNames(), host, untouched));
    EXPECT_EQ(host.errors(), std::vector<std::string>{"Error, couldn't open file: " + missing + " for reading"});
    EXPECT_EQ(host.lines(), std::vector<std::string>{missing + ": No such file or directory"});
}

// A file cut after any of its lines is refused, whatever the format; only the
// whole file loads.
TEST_F(NodesFileTest, RefusesFilesCutAfterAnyLine)
{
    for (const char* fixture : {"good.ndl", "CONFIG_velocities", "mixed_line_ends.hcp"}) {
        const std::string text = fileText(kFixtures / fixture);
        const NodesFormat format = nodesReadFormat(fixture);
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', end + 1)) {
            RecordingHost host;
            NodesLoad loaded;
            const bool whole = end + 1 == text.size();
            EXPECT_EQ(readNodesText(std::string_view(text).substr(0, end + 1), format, fixture, {},
                                    grainex::testing::shippedElementNames(), host, loaded),
                      whole)
                << fixture << " cut after byte " << end;
        }
    }
}

// No line fails for its length: a comment line of a megabyte is read past. A
// byte order mark that editors put before the text is no part of it.
TEST_F(NodesFileTest, ReadsPastAMegabyteLineAndAByteOrderMark)
{
    for (const std::string& text :
         {"1\n" + std::string(1 << 20, 'c') + "\nCu 1 2 3\n", std::string("\xEF\xBB\xBF"
                                                                          "1\r\ncomment\r\nCu 1 2 3\r\n")}) {
        RecordingHost host;
        NodesLoad loaded;
        ASSERT_TRUE(readNodesText(text, NodesFormat::Xyz, "long.xyz", {}, grainex::testing::shippedElementNames(), host,
                                  loaded));
        EXPECT_EQ(nodeText(loaded.nodes.at(0)), "Cu\t        1\t        2\t        3");
    }
}

TEST(NodesFormat, ChoosesTheReaderByName)
{
    const struct {
        const char* name;
        NodesFormat format;
    } cases[] = {
        {"a.ndl", NodesFormat::Nodes},
        {"a.ndl.xyz", NodesFormat::Nodes},
        {"a.xyz", NodesFormat::Xyz},
        {"a.hcp", NodesFormat::HcpNodes},
        {"a.poly", NodesFormat::DlPoly},
        {"/runs/CONFIG", NodesFormat::DlPoly},
        {"REVCON_7", NodesFormat::DlPoly},
        {"shell.txt", NodesFormat::HeaderAndCoordinates},
        {"config", NodesFormat::HeaderAndCoordinates},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nodesReadFormat(c.name), c.format) << c.name;
}

}  // namespace
