// IPP requests to the CUPS server and its answers, read through the loaded libcups.
#pragma once

#include "cups_connection.h"
#include "cups_library.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>

namespace kokoro::platform {

// An answer of the server, deleted by the library that made it.
class Response {
public:
    Response(const CupsLibrary& cups, ipp_t* response) : cups_(cups), response_(response) {}
    ~Response();
    Response(const Response&) = delete;
    Response& operator=(const Response&) = delete;

    // The first value of an attribute, or of absent where the answer has none.
    QString text(const char* name) const;
    int integer(const char* name, int absent) const;
    bool flag(const char* name, bool absent) const;
    // Every value of an attribute, as text.
    QStringList texts(const char* name) const;

    ipp_t* message() const { return response_; }

private:
    const CupsLibrary& cups_;
    ipp_t* response_;
};

// Every value of an attribute, as text.
QStringList texts(const CupsLibrary& cups, ipp_attribute_t* attribute);

// The server's answer to a request (which it takes), within the time limit: none as the
// result when the server refused the request or did not answer, or the connection is unusable.
using Asked = std::optional<Called<std::shared_ptr<Response>>>;
Asked ask(CupsConnection& connection, ipp_t* request);

// The wanted attributes of a queue (Get-Printer-Attributes).
Asked askPrinter(CupsConnection& connection, const QByteArray& printer,
                 std::initializer_list<const char*> wanted);

// The wanted attributes of the job of that id on a queue (Get-Job-Attributes).
Asked askJob(CupsConnection& connection, const QByteArray& printer, int id,
             std::initializer_list<const char*> wanted);

// The URI of a queue on the server that the connection goes to.
QByteArray printerUri(const CupsLibrary& cups, const QByteArray& printer);

// A request on a queue, by the user of this program.
ipp_t* printerRequest(const CupsLibrary& cups, ipp_op_t operation, const QByteArray& printer);

} // namespace kokoro::platform
