#pragma once
// What the fitting fuzz programs check: the engine's configuration reader, the
// program's result parser and the release window file reader survive any bytes; a refused text leaves what
// they fill as it was and says why; an accepted one gives what the engine and
// the fitting window rely on.
#include <cstddef>
#include <cstdint>

namespace grainex::fuzz {

// The reader of the fitting configuration file; an accepted file also builds
// the model and evaluates it.
int readFitConfigChecked(const std::uint8_t* data, std::size_t size);

// The parser of the engine's result text, for a window without baseline, with
// the sphere and with Poly 7; accepted results also become result functions.
int parseFitResultsChecked(const std::uint8_t* data, std::size_t size);

// The reader of release window files against a table of eight peaks; an
// accepted file writes back as rows that read the same and applies to the
// table.
int readReleaseFileChecked(const std::uint8_t* data, std::size_t size);

// The readers of the region fitting list's ".flt" and ".fdt" files: a refused
// text leaves the list as it was; an accepted one writes a text that reads
// back as the same list.
int readFitListChecked(const std::uint8_t* data, std::size_t size);
int readFitDataChecked(const std::uint8_t* data, std::size_t size);

}  // namespace grainex::fuzz
