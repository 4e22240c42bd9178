#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace k6 {

// Limits of the command-script engine; a script beyond them is refused, never overrun.
constexpr int kComTokenMax = 2000;   // tokens of one script (4000 characters)
constexpr int kComFrameMax = 1501;   // bytes of one frame's send part; expected tokens of one reply
constexpr int kRxDatBufSize = 2000;  // kept ("VA") bytes of one run

// Flags are 16-bit, -1 for true and 0 for false, as the rest of the program tests them.
constexpr qint16 kTrue = -1;
constexpr qint16 kFalse = 0;

// The program-wide state of the serial link: one object, reset by tests.
struct LinkState {
    // Outcome and course of the running script or transfer.
    qint16 ComErr = 0;         // -1: the last run or transfer failed
    qint16 ComTryCnt = 0;      // failed attempts of the running transfer
    qint16 ComRunning = 0;     // a script or transfer holds the port
    qint16 ComOpenFailed = 0;  // the last OpenCom failed
    qint16 ComProbing = 0;     // the probe runs; replies get the short budget
    qint16 ExitTryCom = 0;     // the user asked to stop trying
    bool ComStopped = false;   // the last ComProcSeq was ended by the "Stop Com" box
    bool ComPortLost = false;  // the port reported its device gone during the last run
    int ComFramesSent = 0;     // frames the last run put on the line
    qint16 FirmFlag = 0;       // the radio's external RAM byte 0x00F1 read 0xFF
    qint16 UserRdWrMode = 0;   // the running read or write came from the progress window
    qint16 ComPercent = 0;     // progress of the FLASH transfers, 0-100
    qint16 BaudIndex = 6;      // baud list entry the FLASH write re-applies ("9600")
    int CurrentPort = 1;       // serial port 1-16 of every transfer
    bool TmEnabled = false;    // [Config] Tm = 1; read by the factory flows
    // The last failed OpenCom showed the user why, so no later message has to repeat the failure.
    bool ComOpenFailureTold = false;

    // Kept reply bytes of the last run; after identification RadioId at 0-11, marker at 12-17.
    std::array<uint8_t, kRxDatBufSize> RxDatBuf{};

    // Engine working state.
    std::array<QString, kComTokenMax> ComCodeToken;  // never cleared between scripts
    bool ComScriptRefused = false;                   // the last ConvComCode text was over the limit
    int ComTokenPos = 1;                             // 1-based
    int ComVaPos = 1;                                // 1-based, shared by send and reply parts
    QByteArray TxDatBuf;
    QStringList RxExpToken;
    QByteArray RxInBuf;
    uint8_t ComSumHi = 0;
    uint8_t ComSumLo = 0;
};

LinkState& Link();
// Back to the state at start; for tests.
void ResetLinkState();

}  // namespace k6
