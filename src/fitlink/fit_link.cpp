#include "fitlink/fit_link.h"

#include <QByteArray>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "common/temporary_folder.h"
#include "fitting/fit_results.h"

namespace grainex {
namespace {

using namespace std::chrono_literals;

constexpr auto kTick = 50ms;        // how soon STOP and typed input reach the engine
constexpr int kTicksPerBlink = 10;  // the indicator changes every 500 ms
// How long a read waits for bytes still on their way once the engine has
// ended: they are in the socket already, so this is only a bound.
constexpr auto kDrainWait = 200ms;

QString fromLocalBytes(const std::string& text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
}

QStringList fromLocalBytes(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list.append(fromLocalBytes(text));
    return list;
}

// QProcess reports a failed exec only as "execvp: " and the system's text of
// the error; the error number is the one with that text.
int execErrorNumber(const QString& errorString)
{
    constexpr int kLargestErrorNumber = 256;
    const QByteArray text = errorString.toLocal8Bit();
    for (int number = 1; number <= kLargestErrorNumber; ++number) {
        char buffer[256];
        const char* description = strerror_r(number, buffer, sizeof buffer);
        if (text.endsWith(QByteArray(": ") + description))
            return number;
    }
    return 0;
}

// The kernel's word on who connected: a peer of another user is not ours.
bool peerIsThisUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return descriptor >= 0 &&
           getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == geteuid();
}

class LinkRun : public QObject {
public:
    LinkRun(const FitLinkRequest& request, CalcHost& host)
        : request_(request), host_(host), folder_(fromLocalBytes((temporaryFolder() / "grainex-fit-XXXXXX").string()))
    {
    }

    FitLinkOutcome run()
    {
        host_.beginRun();
        host_.setProgressMax(1);
        host_.setProgress(0);
        const QString socket = socketPath();
        const auto arguments = engineArguments(request_.command, QFile::encodeName(socket).toStdString());
        const std::string commandLine = commandLineText(request_.command.program, arguments);
        outcome_.startTime = fitLogTime();
        for (const std::string& line :
             {std::string(".... start fitrunner ...."), commandLine, std::string("=============="),
              std::string(" start fitting"), outcome_.startTime})
            host_.log(line);
        if (socket.isEmpty() || !server_.listen(socket)) {
            host_.msgDlgErr(kPipeCreationFailed);
            outcome_.end = FitLinkEnd::pipeFailed;
            return outcome_;
        }
        connect(&server_, &QLocalServer::newConnection, this, &LinkRun::acceptPeer);
        if (!startEngine(arguments)) {
            cancel(false, false);
            host_.msgDlgErr(engineStartFailure(commandLine, execErrorNumber(engine_.errorString())));
            outcome_.end = FitLinkEnd::startFailed;
            return outcome_;
        }
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, &LinkRun::onTick);
        tick.start(kTick);
        loop_.exec();
        tick.stop();
        stopEngine();
        server_.close();
        host_.setProgress(0);
        return outcome_;
    }

private:
    // "pipe0" in a fresh folder that only this user can enter; empty when
    // there is none.
    QString socketPath()
    {
        if (!folder_.isValid() ||
            !QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return {};
        return folder_.filePath(fromLocalBytes(request_.pipeName));
    }

    bool startEngine(const std::vector<std::string>& arguments)
    {
        engine_.setProgram(fromLocalBytes(request_.command.program));
        engine_.setArguments(fromLocalBytes(arguments));
        if (request_.console) {
            engine_.setProcessChannelMode(QProcess::MergedChannels);
            connect(&engine_, &QProcess::readyReadStandardOutput, this, &LinkRun::forwardOutput);
        } else {
            // Hidden: nobody could answer the engine, so its input is closed.
            engine_.setStandardInputFile(QProcess::nullDevice());
            engine_.setStandardOutputFile(QProcess::nullDevice());
            engine_.setStandardErrorFile(QProcess::nullDevice());
        }
        connect(&engine_, &QProcess::finished, this, &LinkRun::onEngineFinished);
        engine_.start(QIODevice::ReadWrite);
        if (!engine_.waitForStarted(-1))
            return false;
        passInput();
        return true;
    }

    void acceptPeer()
    {
        while (server_.hasPendingConnections()) {
            QLocalSocket* socket = server_.nextPendingConnection();
            if (peer_ || !peerIsThisUser(socket->socketDescriptor())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            peer_ = socket;
            connect(peer_, &QLocalSocket::readyRead, this, &LinkRun::readResults);
            connect(peer_, &QLocalSocket::disconnected, this, &LinkRun::onPeerGone);
            readResults();
        }
    }

    // The transfer is complete when all bytes received so far end in "STOP"
    // and a zero byte, however the reads cut them.
    void readResults()
    {
        if (!peer_ || transferEnded_)
            return;
        const QByteArray bytes = peer_->readAll();
        outcome_.received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (endsResultTransfer(outcome_.received))
            endTransfer(FitLinkEnd::results);
        else if (outcome_.received.size() > request_.maxResultBytes)
            refuseTooLongText();
    }

    // The engine sends without end: it is stopped and what it sent dropped.
    void refuseTooLongText()
    {
        transferEnded_ = true;
        outcome_.end = FitLinkEnd::textTooLong;
        std::string().swap(outcome_.received);
        server_.close();
        peer_->abort();
        stopEngine();
        outcome_.stopTime = fitLogTime();
        host_.msgDlgErr(resultTextTooLong(request_.maxResultBytes));
        loop_.quit();
    }

    void onPeerGone()
    {
        readResults();
        endTransfer(FitLinkEnd::transmissionFailed);
    }

    // The engine may send its text and end at once: what is still on its way
    // decides before the engine counts as closed.
    void onEngineFinished()
    {
        forwardOutput();
        if (stopping_)
            return;
        if (!transferEnded_) {
            if (!peer_)
                server_.waitForNewConnection(0);
            while (peer_ && !transferEnded_ && peer_->waitForReadyRead(static_cast<int>(kDrainWait.count())))
                readResults();
        }
        if (transferEnded_) {
            loop_.quit();
        } else if (peer_) {
            endTransfer(FitLinkEnd::transmissionFailed);
        } else {
            host_.log(kEngineClosed);
            cancel(false, false);
            outcome_.end = FitLinkEnd::engineClosed;
        }
    }

    // Results, or a peer that hung up before its text ended. The engine then
    // ends on its own (it writes its result log, its console may wait for a
    // key); STOP cuts that short.
    void endTransfer(FitLinkEnd end)
    {
        if (transferEnded_)
            return;
        transferEnded_ = true;
        outcome_.end = end;
        outcome_.stopTime = fitLogTime();
        server_.close();
        if (peer_)
            peer_->abort();
        if (end == FitLinkEnd::transmissionFailed)
            host_.msgDlgErr(kTransmissionFailed);
        if (engine_.state() == QProcess::NotRunning)
            loop_.quit();
    }

    void onTick()
    {
        if (host_.terminated()) {
            if (transferEnded_) {
                stopEngine();
                loop_.quit();
            } else {
                cancel(stopEngine(), true);
            }
            return;
        }
        passInput();
        if (++ticks_ % kTicksPerBlink == 0)
            host_.setProgress(host_.progress() == 0 ? 1 : 0);
    }

    // STOP: the engine is gone, the socket with it, the fit is cancelled.
    // Asked for by the user (bySender) when there was no engine to stop, it
    // says so.
    void cancel(bool engineStopped, bool bySender)
    {
        transferEnded_ = true;
        outcome_.end = FitLinkEnd::cancelled;
        server_.close();
        if (peer_)
            peer_->abort();
        outcome_.stopTime = fitLogTime();
        host_.log(" fitting cancellation");
        host_.log(outcome_.stopTime);
        if (!engineStopped && bySender)
            host_.msgDlgErr(kEngineNotKilled);
        loop_.quit();
    }

    // SIGTERM, then SIGKILL after the grace; only the child this run started.
    // True when it was still running.
    bool stopEngine()
    {
        if (engine_.state() == QProcess::NotRunning)
            return false;
        stopping_ = true;
        engine_.terminate();
        if (!engine_.waitForFinished(static_cast<int>(request_.stopGrace.count()))) {
            engine_.kill();
            engine_.waitForFinished(-1);
        }
        return true;
    }

    void forwardOutput()
    {
        if (!request_.console)
            return;
        const QByteArray bytes = engine_.readAllStandardOutput();
        if (!bytes.isEmpty())
            request_.console->engineOutput(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }

    void passInput()
    {
        if (!request_.console || inputClosed_ || engine_.state() != QProcess::Running)
            return;
        const auto input = request_.console->engineInput();
        if (!input) {
            engine_.closeWriteChannel();
            inputClosed_ = true;
        } else if (!input->empty()) {
            engine_.write(input->data(), static_cast<qint64>(input->size()));
        }
    }

    const FitLinkRequest& request_;
    CalcHost& host_;
    QTemporaryDir folder_;
    QLocalServer server_;
    QLocalSocket* peer_ = nullptr;  // a child of server_
    QProcess engine_;
    QEventLoop loop_;
    FitLinkOutcome outcome_;
    bool transferEnded_ = false;
    bool stopping_ = false;
    bool inputClosed_ = false;
    int ticks_ = 0;
};

}  // namespace

std::string engineStartFailure(const std::string& commandLine, int errorNumber)
{
    return "command: " + commandLine + " failed, code error: " + std::to_string(errorNumber) + ". \n STOP";
}

std::string resultTextTooLong(std::size_t maxBytes)
{
    return "The fitting engine sent more than " + std::to_string(maxBytes) +
           " bytes without the end of its results; it was stopped.";
}

std::string fitLogTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    return (locale.toString(now.date(), QLocale::ShortFormat) + " " + locale.toString(now.time(), QLocale::LongFormat))
        .toStdString();
}

FitLinkOutcome runFitLink(const FitLinkRequest& request, CalcHost& host)
{
    LinkRun run(request, host);
    return run.run();
}

}  // namespace grainex
