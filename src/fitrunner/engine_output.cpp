#include "fitrunner/engine_output.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/number_text.h"
#include "common/output_file.h"
#include "fitting/fit_results.h"

namespace grainex {
namespace {

const char* roleWord(ParamRole role)
{
    switch (role) {
    case ParamRole::fit:
        return "fit";
    case ParamRole::fitCommon:
        return "common";
    case ParamRole::constant:
        return "const";
    }
    return "";
}

bool sendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

class SocketHandle {
public:
    SocketHandle() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~SocketHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string resultText(const EngineReport& report)
{
    std::ostringstream text;
    if (report.code != 0)
        writeFitErrorText(text, report.code, report.message, report.details);
    else
        writeFitResultsText(text, report.status, static_cast<long long>(report.iterations), report.convergence,
                            report.rwp, report.records);
    return std::move(text).str();
}

bool sendToSocket(const std::string& path, std::string_view text, std::string& error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = "the socket path is empty or longer than " + std::to_string(sizeof address.sun_path - 1) + " bytes";
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    SocketHandle socket;
    if (socket.fd() < 0 || ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = "cannot connect to " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!sendAll(socket.fd(), text) || !sendAll(socket.fd(), kPipeResultsEnd)) {
        error = "sending to " + path + " failed: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool writeResultLog(const std::filesystem::path& path, const EngineReport& report, std::string& error)
{
    OutputFile file;
    if (!file.open(path, error))
        return false;
    std::ostream& out = file.stream();
    for (const auto& param : report.params)
        out << param.function << '\t' << param.letter << '\t' << fmtG(param.value, 17) << '\t'
            << fmtG(param.standardError, 6) << '\t' << roleWord(param.role) << "\r\n";
    return file.commit(error);
}

void printConsoleResults(std::ostream& out, const EngineReport& report, bool covariance)
{
    if (report.code != 0) {
        out << "error " << report.code << ": " << report.message << ": " << report.details << "\n";
        return;
    }
    out << "status: " << report.status << ", iterations: " << report.iterations
        << ", chi^2/(N-p): " << fmtG(report.convergence, 6) << ", R-wp: " << fmtG(report.rwp, 6) << "\n";
    for (const auto& param : report.params)
        out << param.function << " " << param.letter << " = " << fmtG(param.value, 10) << " +- "
            << fmtG(param.standardError, 3) << "\t" << roleWord(param.role) << "\n";
    if (!covariance)
        return;
    out << "covariance diagonal:\n";
    for (std::size_t k = 0; k < report.covarianceDiagonal.size(); ++k)
        out << "C[" << k << "][" << k << "] = " << fmtG(report.covarianceDiagonal[k], 6) << "\n";
}

}  // namespace grainex
