#include "model/hcp_sequence_file.h"

#include "common/output_file.h"
#include "common/text_lines.h"
#include "model/hcp_sequence.h"

namespace grainex {

void writeSequenceText(std::ostream& out, std::string_view sequence, const std::string& date, const std::string& time)
{
    out << "#date: " << date << ", " << time << "\r\n";
    out << "#size: " << sequence.size() << "\r\n";
    out << sequence;
}

bool saveSequenceFile(const std::string& name, std::string_view sequence, const std::string& date,
                      const std::string& time, CalcHost& host)
{
    OutputFile file;
    std::string error;
    if (!file.open(name, error)) {
        host.msgDlgErr("Error, couldn't open file: " + name + " for writing");
        return false;
    }
    writeSequenceText(file.stream(), sequence, date, time);
    if (!file.commit(error)) {
        host.msgDlgErr("Error, couldn't write file: " + name + " (" + error + ")");
        return false;
    }
    return true;
}

bool readSequenceText(std::string_view text, std::string& sequence, std::string& error)
{
    TextLines lines(withoutByteOrderMark(text));
    std::string_view line;
    if (!lines.next(line) || !lines.next(line)) {
        error = "the size line is missing";
        return false;
    }
    FieldScanner size(line);
    const bool tagged = size.word().has_value();
    const std::optional<long long> count = size.integer();
    if (!tagged || !count || *count < 0 || !size.atEnd()) {
        error = "the size line holds no count of layers";
        return false;
    }
    if (static_cast<unsigned long long>(*count) > kMaxSequenceLength) {
        error = kSequenceTooLong;
        return false;
    }
    const auto length = static_cast<std::size_t>(*count);
    std::string_view letters;  // stays empty when the file has no third line
    lines.next(letters);
    letters = letters.substr(0, letters.find('\r'));  // a CR ends the line as a line end does
    if (letters.size() < length) {
        error = "the sequence holds fewer layers than its size " + std::to_string(length);
        return false;
    }
    sequence.assign(letters.substr(0, length));
    return true;
}

bool loadSequenceFile(const std::string& name, std::string& sequence, CalcHost& host)
{
    std::string text, error;
    if (!readWholeFile(name, text, error)) {
        host.msgDlgErr("Error, couldn't open file: " + name);
        host.log(name + ": " + error);
        return false;
    }
    if (!readSequenceText(text, sequence, error)) {
        host.msgDlgErr("Error in the sequence file " + name + ": " + error);
        return false;
    }
    return true;
}

}  // namespace grainex
