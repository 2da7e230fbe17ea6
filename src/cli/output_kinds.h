#pragma once
// The files the batch tool writes, in the order they are made: the model,
// then the results of the calculation road, each building on the one before,
// and last the radial distribution histogram, which takes the place of the
// pair distance histogram.
// A file is either a table of the batch tool, written on a stream, or one of
// the program's own files, saved in the form its name asks for.
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/workbench.h"
#include "cli/calc_settings.h"
#include "cli/file_texts.h"

namespace grainex::cli {

// What every output is written from.
struct OutputContext {
    const Workbench& bench;
    const CalcSettings& settings;
    const FileTexts& texts;
};

struct OutputKind {
    std::string_view outputOption;  // names the file
    std::string_view description;
    std::optional<Calculation> calculation;  // whose result is written; nothing for the model itself
    // A kind has one of the two: a table of the batch tool on the output's
    // stream, or a program's file (with the files that go with it) saved under
    // the name in the form it asks for, whole or not at all; false, with the
    // message shown by the host, when it could not be.
    void (*write)(std::ostream& out, const OutputContext& context);
    bool (*save)(const std::string& target, const OutputContext& context, CalcHost& host);
    // The files a program's file saves under the name, where they are more
    // than the name itself or other names; nothing when it is the name alone.
    std::vector<std::string> (*files)(const std::string& target, const FileTexts& texts) = nullptr;
    bool radial = false;  // the radial distribution histogram, computed for its file

    bool isProgramFile() const { return save != nullptr; }
    // Every file written under the target. Throws CommandError for a name
    // that asks for no form of the file.
    std::vector<std::string> writtenFiles(const std::string& target, const FileTexts& texts) const
    {
        return files ? files(target, texts) : std::vector{target};
    }
};

inline constexpr std::size_t kOutputKindCount = 8;
std::span<const OutputKind, kOutputKindCount> outputKinds();
const OutputKind& outputKind(std::string_view outputOption);

// The files "Save nodes" and "Save PDH, RDH" write under a name, as the
// texts shape them (a description of several lines, the split histogram).
// Throws CommandError for a nodes name of no form.
std::vector<std::string> savedNodesFiles(const std::string& name, const FileTexts& texts);
std::vector<std::string> savedHistFiles(const std::string& name, const FileTexts& texts);

// The furthest calculation along the road whose file is asked for.
std::optional<Calculation> lastCalculation(const std::function<bool(const OutputKind&)>& asked);

}  // namespace grainex::cli
