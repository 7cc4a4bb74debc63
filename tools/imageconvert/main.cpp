// kokoro-imageconvert: reads a picture, optionally enlarges it by a whole factor, writes it in
// another format.
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <optional>

namespace {

// Converts one picture from the command line in a single pass: the arguments are parsed into one
// value, the picture is read, enlarged if asked, brought to a pixel format that suits the output
// suffix, and written. Parsing reports its own errors on stderr and hands back an empty optional,
// so the entry point only turns that into exit status 2. Failures after parsing, in reading,
// naming the format or writing, give status 1.
struct Arguments {
    QString input;
    QString output;
    int scale = 1;
};

void printUsage() {
    std::fputs("usage: kokoro-imageconvert INPUT OUTPUT [--scale N]\n"
               "  Reads INPUT (any picture Qt can read), enlarges it N times with\n"
               "  nearest-neighbour sampling and writes OUTPUT in the format named by\n"
               "  its suffix. BMP files are written as 24-bit colour without alpha,\n"
               "  transparent pixels becoming white; PNG files keep the alpha channel.\n",
               stderr);
}

// Text that is not a whole decimal number, such as "2.5", or that overflows an int leaves ok
// false; 0, negatives and 65 fail the range test.
std::optional<int> parseScale(const char* text) {
    bool ok = false;
    const int value = QString::fromLocal8Bit(text).toInt(&ok);
    if (!ok || value < 1 || value > 64) {
        return std::nullopt;
    }
    return value;
}

// Options and file names may come in any order: "in.png --scale 3 out.bmp" gives input in.png,
// output out.bmp and scale 3. A repeated --scale keeps the last value.
std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments arguments;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--scale") {
            if (i + 1 >= argc) {
                std::fputs("kokoro-imageconvert: --scale needs a number\n", stderr);
                return std::nullopt;
            }
            // The increment consumes the number, so the loop does not take it for a file name, and
            // argv[i] in the message below is the rejected text.
            const std::optional<int> scale = parseScale(argv[++i]);
            if (!scale) {
                std::fprintf(stderr,
                             "kokoro-imageconvert: the scale must be a whole number from 1 to 64, "
                             "not '%s'\n",
                             argv[i]);
                return std::nullopt;
            }
            arguments.scale = *scale;
        } else if (argument.startsWith("--")) {
            std::fprintf(stderr, "kokoro-imageconvert: unknown option '%s'\n", argv[i]);
            return std::nullopt;
        } else if (positional == 0) {
            arguments.input = QFile::decodeName(argument);
            ++positional;
        } else if (positional == 1) {
            arguments.output = QFile::decodeName(argument);
            ++positional;
        } else {
            std::fprintf(stderr, "kokoro-imageconvert: unexpected argument '%s'\n", argv[i]);
            return std::nullopt;
        }
    }
    if (positional != 2) {
        printUsage();
        return std::nullopt;
    }
    return arguments;
}

// A bitmap file has no alpha channel; the portraits sit on a white card, so transparency
// becomes white rather than the black that a plain format conversion would give.
QImage flattenOntoWhite(const QImage& image) {
    QImage flat(image.size(), QImage::Format_RGB888);
    // A new QImage holds uninitialised pixels, so the fill must come before the drawing, which
    // blends by alpha: black at alpha 128 ends up near grey 127.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        return 2;
    }
    const QByteArray inputName = QFile::encodeName(arguments->input);
    const QByteArray outputName = QFile::encodeName(arguments->output);

    QImageReader reader(arguments->input);
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "kokoro-imageconvert: cannot read '%s': %s\n", inputName.constData(),
                     reader.errorString().toLocal8Bit().constData());
        return 1;
    }

    if (arguments->scale != 1) {
        // Fast transformation repeats source pixels without blending, so edges stay sharp: 70 x 90
        // at scale 2 becomes 140 x 180.
        image = image.scaled(image.width() * arguments->scale, image.height() * arguments->scale,
                             Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }

    // The text after the last dot, in lower case, picks the format, so "Card.BMP" takes the bmp
    // branch below.
    const QByteArray format = QFileInfo(arguments->output).suffix().toLower().toLatin1();
    if (format.isEmpty()) {
        std::fprintf(stderr, "kokoro-imageconvert: '%s' has no suffix to name its format\n",
                     outputName.constData());
        return 1;
    }
    if (format == "bmp") {
        image = flattenOntoWhite(image.convertToFormat(QImage::Format_ARGB32));
    } else if (image.hasAlphaChannel()) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    } else {
        image = image.convertToFormat(QImage::Format_RGB32);
    }

    QImageWriter writer(arguments->output, format);
    // A suffix that Qt has no writer for also ends here, through canWrite().
    if (!writer.canWrite() || !writer.write(image)) {
        std::fprintf(stderr, "kokoro-imageconvert: cannot write '%s': %s\n", outputName.constData(),
                     writer.errorString().toLocal8Bit().constData());
        // Keeps a partly written picture from staying behind under the output name.
        QFile::remove(arguments->output);
        return 1;
    }
    return 0;
}
