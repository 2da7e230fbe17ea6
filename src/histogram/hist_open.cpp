// Loading a histogram file of any form, chosen by its name.
#include <filesystem>

#include "histogram/hist_files.h"
#include "histogram/hist_messages.h"

namespace grainex {
namespace {

constexpr std::size_t kSummaryParts = 3;

bool contains(const std::string& name, std::string_view part)
{
    return name.find(part) != std::string::npos;
}

std::optional<HistLoad> openTextFile(const std::string& name, const StResPdh& current,
                                     const std::vector<std::string>& elementNames, CalcHost& host)
{
    std::string text, reason;
    if (!readWholeFile(name, text, reason)) {
        host.msgDlgErr(histmsg::openForReading(name));
        host.log(name + ": " + reason);
        return std::nullopt;
    }
    return readHistText(text, name, current, elementNames, host);
}

// A histogram file that a summary may name: a text or binary file, never
// another summary (one naming itself would load forever).
std::optional<HistLoad> openSummaryPart(const std::string& name, const StResPdh& current,
                                        const std::vector<std::string>& elementNames, CalcHost& host)
{
    if (contains(name, ".bhs"))
        return openHistBinaryFile(name, current, host);
    return openTextFile(name, current, elementNames, host);
}

// Loads the three files in order; the last becomes the result. Any failure
// ends the load and leaves everything as it was.
std::optional<HistLoad> openSummary(const std::string& name, const StResPdh& current,
                                    const std::vector<std::string>& elementNames, CalcHost& host)
{
    std::string text, reason;
    if (!readWholeFile(name, text, reason)) {
        host.msgDlgErr(histmsg::openForReading(name));
        host.log(name + ": " + reason);
        return std::nullopt;
    }
    const auto entries = summaryEntries(text, name);
    if (entries.size() < kSummaryParts) {
        host.log("a summary file names three histogram files, " + name + " names " + std::to_string(entries.size()));
        host.msgDlgErr(histmsg::readFailed(name));
        return std::nullopt;
    }
    std::vector<StResPdh> parts;
    std::vector<std::optional<HeaderRead>> headers;
    std::optional<HistLoad> load;
    for (const auto& entry : entries) {
        if (isSummaryName(entry)) {
            host.log("a summary file cannot name another summary file: " + entry);
            host.msgDlgErr(histmsg::readFailed(name));
            return std::nullopt;
        }
        load = openSummaryPart(entry, load ? load->result : current, elementNames, host);
        if (!load)
            return std::nullopt;
        parts.push_back(load->result);
        headers.push_back(load->header);
    }
    load->summaryParts = std::move(parts);
    load->summaryHeaders = std::move(headers);
    return load;
}

}  // namespace

bool isSummaryName(const std::string& name)
{
    return !contains(name, ".bhs") && contains(name, ".hsm");
}

std::vector<std::string> summaryEntries(std::string_view text, const std::string& summaryName)
{
    const std::filesystem::path folder = std::filesystem::path(summaryName).parent_path();
    std::vector<std::string> entries;
    TextLines lines(text);
    std::string_view line;
    while (entries.size() < kSummaryParts && lines.next(line)) {
        if (FieldScanner(line).atEnd())
            continue;
        const std::filesystem::path entry(line);
        entries.push_back(entry.is_relative() ? (folder / entry).string() : entry.string());
    }
    return entries;
}

std::optional<HistLoad> openHistFile(const std::string& name, const StResPdh& current,
                                     const std::vector<std::string>& elementNames, CalcHost& host)
{
    if (isSummaryName(name))
        return openSummary(name, current, elementNames, host);
    if (contains(name, ".bhs"))
        return openHistBinaryFile(name, current, host);
    return openTextFile(name, current, elementNames, host);
}

}  // namespace grainex
