// Loads a ".bmp" file, the fretboard's background image.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

// Results of LoadBitmapFile.
enum BitmapResult : int {
    kBitmapLoaded = 0,
    kBitmapReadError = 3,
    kBitmapCannotOpen = 4,
    kBitmapInvalidHeader = 7,
};

// What the loaded bitmap is: its size, the bytes of one row as held, and
// the bits per pixel the file stores.
struct BitmapInfo {
    int width = 0;
    int height = 0;
    int widthBytes = 0;
    int planes = 1;
    int bitsPerPixel = 0;
};

// Reads the bitmap at path into *bitmap (and its description into *info
// when info is not null) and returns kBitmapLoaded. On failure shows "Unable
// to open bitmap file", "Disk read error" or "Invalid bmp header" under
// "ZVIMG32 Error", leaves *bitmap and *info as they were and returns 4, 3
// or 7. Any bitmap Qt's reader decodes loads: 1 to 32 bits per pixel,
// compressed, with any header version.
int LoadBitmapFile(const QString &path, QImage *bitmap, BitmapInfo *info = nullptr);

// The same checks and decoding on a file's bytes, without messages.
int decodeBitmapFile(QByteArrayView data, QImage *bitmap, BitmapInfo *info = nullptr);

// The message shown for a result other than kBitmapLoaded.
QString bitmapResultText(int result);
