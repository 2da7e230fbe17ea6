#include "cli/checked_output.h"

#include "cli/exit_status.h"

namespace grainex::cli {

CheckedOutput::CheckedOutput(std::filesystem::path target) : target_(std::move(target))
{
    std::string error;
    if (!file_.open(target_, error))
        fail(error);
}

void CheckedOutput::commit()
{
    std::string error;
    if (!file_.commit(error))
        fail(error);
}

void CheckedOutput::checkWritable(const std::filesystem::path& target)
{
    if (writtenInPlace(target))
        return;
    const CheckedOutput probe(target);
}

bool CheckedOutput::writtenInPlace(const std::filesystem::path& target)
{
    std::error_code error;
    const auto type = std::filesystem::status(target, error).type();
    return type == std::filesystem::file_type::fifo || type == std::filesystem::file_type::character ||
           type == std::filesystem::file_type::socket;
}

void CheckedOutput::fail(const std::string& reason) const
{
    throw CommandError("cannot write " + target_.string() + ": " + reason);
}

}  // namespace grainex::cli
