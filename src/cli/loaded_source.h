#pragma once
// What the file commands load, as the main window's open commands load it:
// the element table, a grain model from a nodes file, a histogram from a
// histogram file, a pattern from a pattern file or a measured curve; and the
// lattice parameter of a model whose file has none.
#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "app/workbench.h"
#include "cli/command_files.h"
#include "cli/console_host.h"
#include "cli/file_texts.h"

namespace grainex::cli {

// The user's edited copy of the table first, as the desktop program reads it;
// where there is none at all, the reading reports it missing beside the
// program. False, with the message shown, when it cannot be read.
bool readElementTable(ElementTable& table, CalcHost& host);
// That table among the files the command reads.
void readsElementTable(CommandFiles& files);

// The table row of an element named on the command line. Throws
// CommandError for a name the table does not hold.
std::int32_t knownElement(const std::string& name, const ElementTable& table);

// Whether the loaded file said the model's lattice parameter.
enum class LatticeSource { File, None };

// Whether "Open nodes file" reads the name as a ".bap" pair file.
bool isPairFile(const std::string& name);

// "Open nodes file": a ".bap" pair file loads the ideal and the modified
// model, any other file the ideal one; the ideal one is then current and
// every result is cleared. texts get the fields' texts the file sets.
// Nothing, with the messages shown, when the file cannot be loaded; the
// workbench is then as it was.
std::optional<LatticeSource> loadNodes(const std::string& name, Workbench& bench, FileTexts& texts, CalcHost& host);

// "Open histogram file": the histogram becomes the current result and a text
// file's header describes the model; the log gets the histogram's parameter
// summary. A binary file says only the number of histograms of its model.
std::optional<LatticeSource> loadHistogram(const std::string& name, Workbench& bench, FileTexts& texts, CalcHost& host);

// "Open diffraction file": the pattern becomes the current result. A ".diff"
// file's header describes the model, as a histogram file's does; any other
// file is a measured S(Q), two numbers a line (Q, S), of an unknown model.
// texts.qMaxText gets the pattern's largest Q, the one its G(r) reaches.
std::optional<LatticeSource> loadPattern(const std::string& name, Workbench& bench, FileTexts& texts, CalcHost& host);

// The lattice parameter of a model whose file has none: --lattice, else the
// table value of its first element. Where neither is known, a command whose
// files carry the value (needed) is refused: their header never says 0.
// A file's own value stays; --lattice then only says so in the log.
// --lattice of a command that loads a file.
CLI::Option* addSourceLatticeOption(CLI::App& command, std::string& value);
// Throws CommandError for a --lattice that is not above 0.
void checkLatticeOption(const std::optional<std::string>& latticeOption);
void supplyLattice(LatticeSource source, const std::optional<std::string>& latticeOption,
                   const std::string& firstElement, bool needed, Workbench& bench, FileTexts& texts, CalcHost& host);

}  // namespace grainex::cli
