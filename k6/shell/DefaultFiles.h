#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <span>

#include "k6/link/Images.h"

namespace k6 {

// The data areas of a new radio: every channel and name empty, every list and text field empty
// (0xFF), the default band limits (136-174 and 400-470 MHz), model entry 0, and each option
// byte at a value its control shows as it stands.
void FillNewRadioData(std::span<uint8_t, kFlashSize> image);

// Writes the template "marvoqt.def" and the factory defaults "DefRadioSet.def" into the folder
// through the program's data-file writer; FlashImage is left as it was. False when one of the
// files could not be written.
bool WriteDefaultDataFiles(const QString& folder);

// The start-up picture of a language: the program's name and version on a plain ground.
QImage MakeSplashPicture(int language);
// "Pesko_CHS_3.jpg", "Pesko_CHT_3.jpg" or "Pesko_ENG_3.jpg" (a language outside 1..3 counts as 3).
QString SplashPictureFileName(int language);
// Writes the three pictures into the folder; false when one could not be written.
bool WriteSplashPictures(const QString& folder);

}  // namespace k6
