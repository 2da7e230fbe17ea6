// MB/s of writing and reading a model of a million atoms as ".ndl" and
// ".xyz", in memory and through a file on disk:
//   build/bin/bench_nodes_io --benchmark_counters_tabular=true
// The node text written is first checked byte for byte against C's "%9.6g";
// the snprintf row shows what a plain C conversion gives on the same machine.
// Rates are per CPU second, so that other work on a shared machine does not
// count. A load fills a fresh node list of 72 bytes per atom; where page
// faults are dear (virtual machines), transparent huge pages show the
// reading itself: GLIBC_TUNABLES=glibc.malloc.hugetlb=1.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <streambuf>
#include <string>
#include <unistd.h>

#include "bench_support.h"
#include "common/text_lines.h"
#include "model/nodes_file.h"

using namespace grainex;
using namespace grainex::bench;
namespace fs = std::filesystem;

namespace {

// A copper sphere of about a million atoms, each moved by up to 0.05 Å as a
// thermal vibration would, so that every coordinate carries six digits.
const Workbench& millionAtoms()
{
    static const Workbench wb = [] {
        Workbench w = sphere(LatticeChoice::Fcc, "3.615", 141.5, false);
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> shift(-0.05, 0.05);
        for (StGrainNode& node : w.model.nodesIni) {
            node.x += shift(random);
            node.y += shift(random);
            node.z += shift(random);
        }
        return w;
    }();
    return wb;
}

std::vector<std::string> elementNames(const Workbench& wb)
{
    std::vector<std::string> names;
    for (const auto& element : wb.elements)
        names.push_back(element.name);
    return names;
}

NodesSaveTexts saveTexts()
{
    return {{}, "Cu", "Cu", "3.615", "141.5", "07.06.2024", "10:11:12"};
}

// Text kept in one string reserved beforehand: writing in memory.
class StringSink : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            text.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
};

// The sink keeps its room from one run to the next, as a file keeps its
// pages: what is measured is the writing, not the growth of a string.
const std::string& inMemory(const std::string& name, StringSink& sink)
{
    const Workbench& wb = millionAtoms();
    sink.text.clear();
    std::ostream out(&sink);
    if (name == "ndl")
        writeNodesText(out, wb.model.nodesIni, wb.model.grainPrm, "fcc", saveTexts(), false);
    else
        writeXyz(out, wb.model.nodesIni);
    return sink.text;
}

// Every node line as snprintf writes it with "%9.6g": the text the node
// lines must equal.
std::string printfNodeLines(const NodeList& nodes)
{
    std::string text;
    char line[128];
    for (const StGrainNode& node : nodes) {
        const int n = std::snprintf(line, sizeof line, "%s\t%9.6g\t%9.6g\t%9.6g\r\n", node.atomName.str().c_str(),
                                    node.x, node.y, node.z);
        text.append(line, static_cast<std::size_t>(n));
    }
    return text;
}

void checkAgainstPrintf()
{
    static const bool checked = [] {
        StringSink sink;
        const std::string& written = inMemory("xyz", sink);
        const std::string expected = printfNodeLines(millionAtoms().model.nodesIni);
        if (written.compare(written.size() - expected.size(), expected.size(), expected) != 0) {
            std::fprintf(stderr, "ERROR: the node lines differ from %%9.6g\n");
            std::abort();
        }
        return true;
    }();
    benchmark::DoNotOptimize(checked);
}

fs::path diskFile(const std::string& name)
{
    return fs::temp_directory_path() / ("grainex-bench-" + std::to_string(getpid()) + "." + name);
}

void setRate(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["atoms"] = static_cast<double>(millionAtoms().model.nodesIni.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_WriteInMemory(benchmark::State& state, const std::string& name)
{
    checkAgainstPrintf();
    StringSink sink;
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = inMemory(name, sink).size();
    setRate(state, bytes);
}

void BM_WriteToDisk(benchmark::State& state, const std::string& name)
{
    checkAgainstPrintf();
    const Workbench& wb = millionAtoms();
    const fs::path path = diskFile(name);
    SilentHost host;
    for (auto _ : state)
        saveNodes(path.string(), wb.model, saveTexts(), host);
    setRate(state, fs::file_size(path));
    fs::remove(path);
}

void BM_ReadInMemory(benchmark::State& state, const std::string& name)
{
    const Workbench& wb = millionAtoms();
    StringSink sink;
    const std::string text = inMemory(name, sink);
    const std::vector<std::string> names = elementNames(wb);
    SilentHost host;
    for (auto _ : state) {
        NodesLoad load;
        readNodesText(text, nodesReadFormat("." + name), name, wb.model.grainPrm, names, host, load);
        benchmark::DoNotOptimize(load.nodes.data());
    }
    setRate(state, text.size());
}

void BM_ReadFromDisk(benchmark::State& state, const std::string& name)
{
    const Workbench& wb = millionAtoms();
    const fs::path path = diskFile(name);
    SilentHost host;
    saveNodes(path.string(), wb.model, saveTexts(), host);
    const std::vector<std::string> names = elementNames(wb);
    for (auto _ : state) {
        NodesLoad load;
        openNodesFile(path.string(), wb.model.grainPrm, names, host, load);
        benchmark::DoNotOptimize(load.nodes.data());
    }
    setRate(state, fs::file_size(path));
    fs::remove(path);
}

// The same node lines by snprintf, for comparison.
void BM_WriteSnprintf(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = printfNodeLines(millionAtoms().model.nodesIni).size();
    setRate(state, bytes);
}

constexpr double kMinTime = 2.0;
#define NODES_BENCH(function, format)                                                                                  \
    BENCHMARK_CAPTURE(function, format, #format)->Unit(benchmark::kMillisecond)->MinTime(kMinTime)

NODES_BENCH(BM_WriteInMemory, ndl);
NODES_BENCH(BM_WriteInMemory, xyz);
NODES_BENCH(BM_WriteToDisk, ndl);
NODES_BENCH(BM_WriteToDisk, xyz);
NODES_BENCH(BM_ReadInMemory, ndl);
NODES_BENCH(BM_ReadInMemory, xyz);
NODES_BENCH(BM_ReadFromDisk, ndl);
NODES_BENCH(BM_ReadFromDisk, xyz);
BENCHMARK(BM_WriteSnprintf)->Unit(benchmark::kMillisecond)->MinTime(kMinTime);

}  // namespace

BENCHMARK_MAIN();
