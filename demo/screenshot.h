#pragma once

// Arms a one-shot capture: once a dialog of this thread has been open for
// delayMs, it is saved as a 24-bit BMP file and closed with OK. With a
// clickButton, that button of the dialog is clicked first and the capture
// waits for the dialog it opens, shows both, and closes both with OK.
void ArmDialogScreenshot(const char* path, unsigned delayMs, int clickButton = 0);
// True when the capture was written.
bool ScreenshotTaken();

// Arms a one-shot load: once a dialog of this thread has been open for
// delayMs, its button `buttonId` is clicked and the image file dialog that
// it opens is answered with path, as a user choosing that file would.
void ArmImageFileChoice(int buttonId, const char* path, unsigned delayMs);
