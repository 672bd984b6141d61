// An IDE debugging the Timer example (QX107, 4 KiB of program memory) on the
// emulator target over the serial link, with the virtual board as its own
// process on a pseudo-terminal. The serial protocol paces every byte, so the
// download at Start Debug takes tens of seconds: long enough to watch the
// window answer during it, and to cancel it. The board's arguments, the
// target and further debug settings may be given (an OTP writer: "--otp",
// target 1).
#pragma once

#include "tests/BoundToTestProcess.h"
#include "DebugTestSupport.h"

#include <QProcess>

namespace zelt::test {

class SerialBoardIde : public DebugIde {
public:
    explicit SerialBoardIde(const QStringList& boardArguments = {QStringLiteral("--chip"),
                                                                 QStringLiteral("QX107")},
                            int target = 0, const QByteArray& settings = {}) {
        board_.setProgram(DistIdeDir() + QStringLiteral("vboard"));
        board_.setArguments(QStringList{QStringLiteral("--serial")} + boardArguments);
        board_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        zelt::test::BindToTestProcess(board_);
        board_.start();
        // The first line is the pseudo-terminal's path.
        WaitFor([this] {
            board_.waitForReadyRead(10);
            return board_.canReadLine() || board_.state() == QProcess::NotRunning;
        });
        if (board_.canReadLine())
            terminal_ = QString::fromUtf8(board_.readLine()).trimmed();
        qputenv("ZELTM16_COM1", terminal_.toLocal8Bit());
        const QString settingsFile = ProgramDir() + QStringLiteral("ZELTMicroDebug.ini");
        QFile::remove(settingsFile);
        WriteText(settingsFile,
                  ";ZELTMicro Debug settings\r\n\r\nTarget = " + QByteArray::number(target) +
                      "\r\nnPortType = 0\r\nnPort = 0\r\n"
                      "nBaudRate = 115200\r\nVerify = 0\r\n" +
                      settings);
    }

    ~SerialBoardIde() {
        qunsetenv("ZELTM16_COM1");
        board_.terminate();
        if (!board_.waitForFinished(30000))
            board_.kill();
    }

    bool BoardReady() const { return !terminal_.isEmpty(); }

private:
    QProcess board_;
    QString terminal_;
};

} // namespace zelt::test
