// IPP requests to the CUPS server and its answers, read through the loaded libcups.
#include "cups_request.h"

namespace kokoro::platform {

Response::~Response() {
    // Null when the request brought back no message at all, which leaves nothing to delete.
    if (response_) {
        cups_.deleteMessage(response_);
    }
}

QString Response::text(const char* name) const {
    // IPP_TAG_ZERO matches an attribute of any type, so names, keywords and URIs are all found; a
    // missing one gives a null QString.
    ipp_attribute_t* attribute = cups_.findAttribute(response_, name, IPP_TAG_ZERO);
    return attribute ? QString::fromUtf8(cups_.getString(attribute, 0, nullptr)) : QString();
}

int Response::integer(const char* name, int absent) const {
    ipp_attribute_t* attribute = cups_.findAttribute(response_, name, IPP_TAG_ZERO);
    return attribute ? cups_.getInteger(attribute, 0) : absent;
}

bool Response::flag(const char* name, bool absent) const {
    // Unlike the lookups above, this one asks for the type too: an attribute of that name that is
    // not a boolean counts as absent.
    ipp_attribute_t* attribute = cups_.findAttribute(response_, name, IPP_TAG_BOOLEAN);
    return attribute ? cups_.getBoolean(attribute, 0) != 0 : absent;
}

QStringList Response::texts(const char* name) const {
    // The qualified name is needed, as the member texts hides the free function here.
    return kokoro::platform::texts(cups_, cups_.findAttribute(response_, name, IPP_TAG_ZERO));
}

QStringList texts(const CupsLibrary& cups, ipp_attribute_t* attribute) {
    QStringList values;
    // A null attribute, as a failed lookup gives, ends the loop before getCount and leaves the
    // list empty.
    for (int i = 0; attribute && i < cups.getCount(attribute); ++i) {
        values << QString::fromUtf8(cups.getString(attribute, i, nullptr));
    }
    return values;
}

Asked ask(CupsConnection& connection, ipp_t* request) {
    if (!connection.usable()) {
        // cupsDoRequest frees the request it sends; on this path it is never reached, so the
        // request is deleted here.
        connection.cups().deleteMessage(request);
        return std::nullopt;
    }
    return connection.call(
        [library = &connection.cups(), request](http_t* http) -> std::shared_ptr<Response> {
            // Wrapped before the status is looked at, so that a refusal's message is deleted too
            // when null is returned.
            auto response =
                std::make_shared<Response>(*library, library->doRequest(http, request, "/"));
            // Statuses 0 to 2 are the successful ones; client-error-not-found (0x0406), for one,
            // is refused. libcups keeps the last error per thread, so it must be read in the
            // thread that made the request.
            if (library->lastError() > IPP_STATUS_OK_CONFLICTING) {
                return nullptr;
            }
            return response;
        });
}

namespace {

void addWanted(const CupsLibrary& cups, ipp_t* request, std::initializer_list<const char*> wanted) {
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    static_cast<int>(wanted.size()), nullptr, std::data(wanted));
}

} // namespace

Asked askPrinter(CupsConnection& connection, const QByteArray& printer,
                 std::initializer_list<const char*> wanted) {
    const CupsLibrary& cups = connection.cups();
    ipp_t* request = printerRequest(cups, IPP_OP_GET_PRINTER_ATTRIBUTES, printer);
    addWanted(cups, request, wanted);
    return ask(connection, request);
}

Asked askJob(CupsConnection& connection, const QByteArray& printer, int id,
             std::initializer_list<const char*> wanted) {
    const CupsLibrary& cups = connection.cups();
    ipp_t* request = printerRequest(cups, IPP_OP_GET_JOB_ATTRIBUTES, printer);
    cups.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    addWanted(cups, request, wanted);
    return ask(connection, request);
}

QByteArray printerUri(const CupsLibrary& cups, const QByteArray& printer) {
    char uri[HTTP_MAX_URI];
    cups.assembleUriF(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                      cups.port(), "/printers/%s", printer.constData());
    return QByteArray(uri);
}

// The caller owns the request until it hands it to ask.
ipp_t* printerRequest(const CupsLibrary& cups, ipp_op_t operation, const QByteArray& printer) {
    ipp_t* request = cups.newRequest(operation);
    // libcups copies the string, so the temporary URI need only last for this call.
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   printerUri(cups, printer).constData());
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                   cups.user());
    return request;
}

} // namespace kokoro::platform
