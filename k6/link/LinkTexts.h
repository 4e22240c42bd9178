#pragma once

namespace k6 {

// Interface texts the link shows in status lines and message boxes.
constexpr int kTextRefused = 69;  // radio not supported
constexpr int kTextNotice = 70;   // message box title
constexpr int kTextBusy = 76;
constexpr int kTextComSuccess = 77;
constexpr int kTextComFailed = 78;
constexpr int kTextWrongFileType = 83;
constexpr int kTextSaveFileFailed = 86;
constexpr int kTextWriting = 125;
constexpr int kTextReading = 126;
constexpr int kTextReadOk = 165;
constexpr int kTextReadFail = 166;
constexpr int kTextTryWrite = 168;
constexpr int kTextWriteOk = 169;
constexpr int kTextWriteFail = 173;
constexpr int kTextTryRead = 174;
constexpr int kTextTryTimes = 177;
constexpr int kTextStandInSoftRefused = 890;  // carried stand-in software kept from a radio
constexpr int kTextNoSuchDevice = 891;        // a port with no device behind it; %1 the port
constexpr int kTextNoAccessJoinGroup = 892;   // %1 the port, %2 the group that may use it
constexpr int kTextNoAccessAskAdmin = 893;    // %1 the port
constexpr int kTextPortInUse = 894;           // %1 the port
constexpr int kTextCannotOpenPort = 895;      // %1 the port, %2 the system's words
constexpr int kTextNotSerialPort = 896;       // %1 the port
constexpr int kTextSettingsRefused = 897;     // %1 the port, %2 the settings text
constexpr int kTextCannotOpenNoReason = 898;  // %1 the port
constexpr int kTextPortLost = 899;            // an open port whose device went; %1 the port

}  // namespace k6
