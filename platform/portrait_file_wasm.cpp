// Reading a portrait in the browser: fetched afresh from the site beside the page at each issue.
#include "portrait_file.h"

#include <QByteArray>
#include <QImage>

#include <emscripten.h>

#include <cstdlib>

namespace kokoro::platform {

namespace {

// Reads the file at this address, relative to the page, into memory the caller frees; its
// length, or -1 when the site has no such file. The request waits for its answer, as a read
// of a file does, and asks the site again rather than taking a copy the browser kept.
// clang-format off
EM_JS(int, fetchSiteFile, (const char* path, unsigned char** bytes), {
    try {
        const request = new XMLHttpRequest();
        request.open("GET", encodeURI(UTF8ToString(path)), false);
        request.setRequestHeader("Cache-Control", "no-cache");
        request.overrideMimeType("text/plain; charset=x-user-defined");
        request.send(null);
        if (request.status !== 200) {
            return -1;
        }
        const text = request.responseText;
        const data = _malloc(Math.max(text.length, 1));
        for (let i = 0; i < text.length; ++i) {
            HEAPU8[data + i] = text.charCodeAt(i) & 0xff;
        }
        HEAPU32[bytes >> 2] = data;
        return text.length;
    } catch (error) {
        return -1;
    }
});
// clang-format on

} // namespace

std::optional<QImage> readPictureFile(const QByteArray& nativePath) {
    QByteArray path = nativePath;
    while (path.startsWith('/')) {
        path.remove(0, 1);
    }
    unsigned char* bytes = nullptr;
    const int length = fetchSiteFile(path.constData(), &bytes);
    if (length < 0) {
        return std::nullopt;
    }
    QImage picture;
    const bool read = picture.loadFromData(bytes, length);
    std::free(bytes);
    if (!read || picture.isNull()) {
        return std::nullopt;
    }
    return picture;
}

} // namespace kokoro::platform
