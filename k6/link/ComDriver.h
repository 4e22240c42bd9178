#pragma once

#include <QString>

#include <cstdint>

namespace k6 {

// Most attempts of one script or transfer.
constexpr int kComMaxAttempts = 25;

// Any failed run may be tried again.
constexpr int kResendAnyFrame = 1 << 30;

// Runs a script with up to 25 attempts between opening and closing the port; the outcome is
// in Link().ComErr and in the status texts. Stops trying as soon as the user asks to, when the
// port reports its device gone, and when a failed run had sent more than `resendableFrames`
// frames: a frame the radio acts on each time it hears it must not go out again because only
// its reply was damaged.
void ComProcSeq(const QString& script, int resendableFrames = kResendAnyFrame);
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
// session. Only the hello is tried again: once the key frame has gone out a failure ends the
// session, so one call is at most one press on the radio. Sends nothing and returns false while
// another transfer runs; otherwise true, with the outcome in Link().ComErr.
bool ComSendKey(RadioKey kind, uint8_t value);

// What the user is told when a live value or a key press has been given up: the link's failure
// text, and which port went away when that was the cause.
QString ComGiveUpText();
// After a live value or a key press, whose windows show no status line: says ComGiveUpText in a
// message when it failed on a port that opened (a port that would not open has had its dialog).
void SayIfGivenUp();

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
