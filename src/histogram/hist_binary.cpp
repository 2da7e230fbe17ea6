// The binary histogram file: little-endian and packed. A head of 34 bytes
// (a zero word, nbins, nhist, the model's lattice parameter, its biatomic
// byte, the bin width and the tag "dataX"), the nbins distances, then per
// histogram k the tag "dataY" and the digit k, and its nbins values.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <sstream>

#include "common/output_file.h"
#include "common/text_lines.h"
#include "histogram/hist_files.h"
#include "histogram/hist_messages.h"

namespace grainex {
namespace {

constexpr std::size_t kHeadSize = 34;
constexpr std::size_t kTagSize = 6;
constexpr std::string_view kDistanceTag = "dataX";

std::string histogramTag(std::size_t k)
{
    return std::string("dataY") + static_cast<char>('0' + k);
}

// The bytes of a number in little-endian order, from or to the machine's order.
template <typename T> void toLittleEndian(char* bytes)
{
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
}

template <typename T> void put(std::ostream& out, T value)
{
    std::array<char, sizeof(T)> bytes;
    std::memcpy(bytes.data(), &value, sizeof(T));
    toLittleEndian<T>(bytes.data());
    out.write(bytes.data(), bytes.size());
}

template <typename T> T take(const char* bytes)
{
    std::array<char, sizeof(T)> copy;
    std::memcpy(copy.data(), bytes, sizeof(T));
    toLittleEndian<T>(copy.data());
    T value;
    std::memcpy(&value, copy.data(), sizeof(T));
    return value;
}

void putBlock(std::ostream& out, const StDataGeneric<double>& values)
{
    for (const double value : values)
        put(out, value);
}

void writeBinary(std::ostream& out, const StResPdh& pdh, const StGrainPrm& grainPrm)
{
    put<std::uint32_t>(out, 0);
    put(out, static_cast<std::uint32_t>(pdh.nbins()));
    put(out, static_cast<std::uint32_t>(pdh.hist.size()));
    put(out, grainPrm.lattPrm);
    put<std::uint8_t>(out, grainPrm.biatomic ? 1 : 0);
    put(out, pdh.binWidth);
    out << kDistanceTag;
    putBlock(out, pdh.distances);
    for (std::size_t k = 0; k < pdh.hist.size(); ++k) {
        out << histogramTag(k);
        putBlock(out, pdh.hist[k]);
    }
}

// What the head of a binary file says.
struct BinaryHead {
    std::uint32_t nbins = 0;
    std::uint32_t nhist = 0;
    double lattPrm = 0;
    double binWidth = 0;
};

std::uint64_t expectedSize(const BinaryHead& head)
{
    const std::uint64_t block = 8 * std::uint64_t{head.nbins};
    return kHeadSize + block + head.nhist * (kTagSize + block);
}

// The head, checked against the file's length before anything is allocated;
// an empty text, or why the file is refused.
std::string readHead(std::istream& in, std::uint64_t fileSize, BinaryHead& head)
{
    std::array<char, kHeadSize> bytes;
    if (fileSize < kHeadSize || !in.read(bytes.data(), bytes.size()))
        return "the file is shorter than the head of a binary histogram file";
    head.nbins = take<std::uint32_t>(&bytes[4]);
    head.nhist = take<std::uint32_t>(&bytes[8]);
    head.lattPrm = take<double>(&bytes[12]);
    head.binWidth = take<double>(&bytes[21]);
    if (std::string_view(&bytes[29], kDistanceTag.size()) != kDistanceTag)
        return "the tag \"dataX\" is missing: not a binary histogram file";
    // One histogram for a monoatomic model, three or four (radial distribution) for a biatomic one.
    if (head.nhist != 1 && head.nhist != 3 && head.nhist != 4)
        return "the file holds " + std::to_string(head.nhist) + " histograms";
    if (head.nbins == 0)
        return "the file holds no bins";
    if (fileSize != expectedSize(head))
        return "the file holds " + std::to_string(fileSize) + " bytes, its sizes need " +
               std::to_string(expectedSize(head));
    if (!std::isfinite(head.binWidth))
        return "the bin width is not a number";
    return {};
}

bool readBlock(std::istream& in, StDataGeneric<double>& values)
{
    if (!in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(8 * values.size())))
        return false;
    if constexpr (std::endian::native == std::endian::big)
        for (double& value : values)
            toLittleEndian<double>(reinterpret_cast<char*>(&value));
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The distances and the histograms after the head.
std::string readBlocks(std::istream& in, StResPdh& result)
{
    if (!readBlock(in, result.distances))
        return "a distance is not a number";
    for (std::size_t k = 0; k < result.hist.size(); ++k) {
        std::array<char, kTagSize> tag;
        if (!in.read(tag.data(), tag.size()) || std::string_view(tag.data(), tag.size()) != histogramTag(k))
            return "the tag \"" + histogramTag(k) + "\" is missing";
        if (!readBlock(in, result.hist[k]))
            return "a value of histogram " + std::to_string(k) + " is not a number";
    }
    return {};
}

std::uint64_t streamSize(std::istream& in)
{
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.seekg(0);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

std::nullopt_t readFailure(const std::string& name, const std::string& reason, CalcHost& host)
{
    host.log(reason);
    host.msgDlgErr(histmsg::readFailed(name));
    return std::nullopt;
}

}  // namespace

bool saveHistBinary(const std::string& name, const StResPdh& pdh, const StGrainPrm& grainPrm, CalcHost& host)
{
    OutputFile file;
    std::string reason;
    if (!file.open(name, reason)) {
        host.msgDlgErr(histmsg::openForWriting(name));
        return false;
    }
    writeBinary(file.stream(), pdh, grainPrm);
    if (!file.commit(reason)) {
        host.log(reason);
        host.msgDlgErr(histmsg::writeFailed(name));
        return false;
    }
    return true;
}

std::optional<HistLoad> readHistBinary(std::istream& in, const std::string& name, const StResPdh& current,
                                       CalcHost& host)
{
    BinaryHead head;
    if (auto refused = readHead(in, streamSize(in), head); !refused.empty())
        return readFailure(name, refused, host);
    HistLoad load;
    load.result = current.parameters();
    StResPdh& result = load.result;
    if (!result.allocMem(head.nbins, head.nhist, host))
        return std::nullopt;
    if (auto refused = readBlocks(in, result); !refused.empty())
        return readFailure(name, refused, host);
    result.binWidth = head.binWidth;
    result.monoatomic = head.nhist == 1;
    result.fileName = name;
    if (std::isfinite(head.lattPrm) && head.lattPrm > 0)
        load.storedLattPrm = head.lattPrm;
    host.log(histmsg::loaded(name));
    return load;
}

std::optional<HistLoad> openHistBinaryFile(const std::string& name, const StResPdh& current, CalcHost& host)
{
    std::string bytes, reason;
    if (!readWholeFile(name, bytes, reason)) {
        host.msgDlgErr(histmsg::openForReading(name));
        host.log(name + ": " + reason);
        return std::nullopt;
    }
    std::istringstream in(std::move(bytes), std::ios::binary);
    return readHistBinary(in, name, current, host);
}

}  // namespace grainex
