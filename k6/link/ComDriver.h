#pragma once

#include <QString>

#include <cstdint>

namespace k6 {

// Most attempts of one script or transfer.
constexpr int kComMaxAttempts = 25;

// Runs a script with up to 25 attempts between opening and closing the port; the outcome is
// in Link().ComErr and in the status texts. Stops trying as soon as the user asks to.
void ComProcSeq(const QString& script);
// Sets the port to 9600 baud and sends hello until the radio answers (at most 11 runs).
void ComProbeRadio();
// Probe, identification script and compatibility check. Afterwards RxDatBuf holds RadioId at
// 0-11 and the marker bytes at 12-17.
void ComIdentifyRadio();
// True (-1) in factory mode or when the radio carries the dealer marker.
qint16 ComCheckIdMark();
// FirmFlag from external RAM byte 0x00F1.
void ComReadFirmFlag();
// Reads RAM: space "85" or "37", address and length as four hex digits, `count` bytes kept.
void ComReadMemory(const QString& space, const QString& address, const QString& length, int count);
// One live-alignment value in its own session: crystal fine tune when fineTune != 0, else power.
void ComSendAdjValue(qint16 fineTune, uint8_t value);

// The two kinds of key the virtual keypad presses: a side key (PTT, SK1, SK2) or a keypad key.
enum class RadioKey { Side, Keypad };
// One key press in its own session, without entering programming: hello, the key frame, end of
// session. Sends nothing and returns false while another transfer runs; otherwise true, with the
// outcome in Link().ComErr.
bool ComSendKey(RadioKey kind, uint8_t value);

// Shared by the transfers: runs one script once; a stop request fails it whatever it gave.
void RunScriptOnce(const QString& script);
// Shared by the FLASH and RAM transfers after a failed attempt: counts it, shows the "Stop Com"
// box after stopBoxAfter failures and the count (text N and the count) after textAfter, and
// tells whether to try again (not after a stop request or the last attempt).
bool RetryAfterFailure(int stopBoxAfter, int textAfter, int text);
// Shared ending of a transfer: the "Stop Com" box unticked and hidden, a short settle, port closed.
void EndTransferPort();
// Text N followed by a blank and a number ("Try Times 6"), or by the number, a blank and "%".
QString CountText(int text, int count);
QString PercentText(int text, int percent);

}  // namespace k6
