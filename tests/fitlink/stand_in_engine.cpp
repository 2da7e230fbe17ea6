// A stand-in for the fitting engine, taking the engine's command line
// (… -p SOCKET CONFIG DATA [RESULTLOG]) and playing the script it finds in
// CONFIG, one step a line:
//   connect             connect to SOCKET
//   send TEXT           send TEXT, with \0 and \n for a zero byte and a line end
//   flood N             send N bytes "x" (the peer may stop reading on the way)
//   close               hang up
//   pause MS            wait MS milliseconds
//   print TEXT          write TEXT and a line end to standard output
//   readline            read a line from standard input, print "read: " and it
//   ignore-term         let SIGTERM pass unnoticed
//   folder-mode         print the permission bits of SOCKET's folder in octal
//   pid                 print "pid " and the process id
//   exit CODE           end with CODE
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

std::string unescaped(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '0' || text[i + 1] == 'n')) {
            bytes += text[++i] == '0' ? '\0' : '\n';
            continue;
        }
        bytes += text[i];
    }
    return bytes;
}

int connectTo(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::perror("connect");
        std::exit(2);
    }
    return fd;
}

}  // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    std::string socketPath;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i)
        if (std::string(argv[i]) == "-p" && i + 1 < argc)
            socketPath = argv[++i];
    if (i >= argc)
        return 2;
    std::ifstream script(argv[i]);
    int fd = -1;
    for (std::string line; std::getline(script, line);) {
        const std::size_t blank = line.find(' ');
        const std::string step = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (step == "connect") {
            fd = connectTo(socketPath);
        } else if (step == "send") {
            const std::string bytes = unescaped(rest);
            if (::send(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
                return 3;
        } else if (step == "flood") {
            const std::string chunk(1 << 16, 'x');
            for (long long left = std::stoll(rest); left > 0; left -= static_cast<long long>(chunk.size())) {
                const auto size = static_cast<std::size_t>(std::min<long long>(left, chunk.size()));
                if (::send(fd, chunk.data(), size, 0) != static_cast<ssize_t>(size))
                    return 3;
            }
        } else if (step == "close") {
            ::close(fd);
            fd = -1;
        } else if (step == "pause") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(rest)));
        } else if (step == "print") {
            std::cout << rest << std::endl;
        } else if (step == "readline") {
            std::string input;
            std::getline(std::cin, input);
            std::cout << "read: " << input << std::endl;
        } else if (step == "ignore-term") {
            std::signal(SIGTERM, SIG_IGN);
        } else if (step == "folder-mode") {
            struct stat status {};
            const std::string folder = socketPath.substr(0, socketPath.rfind('/'));
            ::stat(folder.c_str(), &status);
            std::printf("folder mode %o\n", status.st_mode & 07777);
            std::fflush(stdout);
        } else if (step == "pid") {
            std::cout << "pid " << ::getpid() << std::endl;
        } else if (step == "exit") {
            return std::stoi(rest);
        }
    }
    return 0;
}
