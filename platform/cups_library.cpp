// libcups, opened on the first print: the program starts without it and the libraries it loads.
#include "cups_library.h"

#include <QLibrary>

#include <memory>

namespace kokoro::platform {

namespace {

// Finds one call; false when the library lacks it.
template <typename Function>
bool find(QLibrary& library, const char* name, Function& function, QString& missing) {
    // The loader hands back an untyped address; the header's declaration gives its type.
    function = reinterpret_cast<Function>(library.resolve(name)); // NOLINT
    if (!function) {
        missing = QString::fromLatin1(name);
    }
    return function != nullptr;
}

// Loads the library of that name and finds every call in it; none when it cannot be loaded
// or lacks a call, error then saying why in the loader's words.
std::unique_ptr<CupsLibrary> loadCupsLibrary(const QString& name, QString& error) {
    // Never unloaded: a job's threads may still be in it when the program ends.
    QLibrary library(name);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        error = library.errorString();
        return nullptr;
    }
    auto cups = std::make_unique<CupsLibrary>();
    QString missing;
    const bool whole = find(library, "cupsCancelJob2", cups->cancelJob2, missing) &&
                       find(library, "cupsCreateJob", cups->createJob, missing) &&
                       find(library, "cupsDoRequest", cups->doRequest, missing) &&
                       find(library, "cupsEncryption", cups->encryption, missing) &&
                       find(library, "cupsFinishDocument", cups->finishDocument, missing) &&
                       find(library, "cupsFreeDests", cups->freeDests, missing) &&
                       find(library, "cupsGetNamedDest", cups->getNamedDest, missing) &&
                       find(library, "cupsLastError", cups->lastError, missing) &&
                       find(library, "cupsLastErrorString", cups->lastErrorString, missing) &&
                       find(library, "cupsServer", cups->server, missing) &&
                       find(library, "cupsSetPasswordCB2", cups->setPasswordCallback, missing) &&
                       find(library, "cupsStartDocument", cups->startDocument, missing) &&
                       find(library, "cupsUser", cups->user, missing) &&
                       find(library, "cupsWriteRequestData", cups->writeRequestData, missing) &&
                       find(library, "httpAssembleURIf", cups->assembleUriF, missing) &&
                       find(library, "httpClose", cups->close, missing) &&
                       find(library, "httpConnect2", cups->connect2, missing) &&
                       find(library, "httpSetTimeout", cups->setTimeout, missing) &&
                       find(library, "ippAddInteger", cups->addInteger, missing) &&
                       find(library, "ippAddString", cups->addString, missing) &&
                       find(library, "ippAddStrings", cups->addStrings, missing) &&
                       find(library, "ippDelete", cups->deleteMessage, missing) &&
                       find(library, "ippFindAttribute", cups->findAttribute, missing) &&
                       find(library, "ippFirstAttribute", cups->firstAttribute, missing) &&
                       find(library, "ippGetBoolean", cups->getBoolean, missing) &&
                       find(library, "ippGetCount", cups->getCount, missing) &&
                       find(library, "ippGetGroupTag", cups->getGroupTag, missing) &&
                       find(library, "ippGetInteger", cups->getInteger, missing) &&
                       find(library, "ippGetName", cups->getName, missing) &&
                       find(library, "ippGetString", cups->getString, missing) &&
                       find(library, "ippNewRequest", cups->newRequest, missing) &&
                       find(library, "ippNextAttribute", cups->nextAttribute, missing) &&
                       find(library, "ippPort", cups->port, missing) &&
                       find(library, "pwgMediaForLegacy", cups->mediaForLegacy, missing) &&
                       find(library, "pwgMediaForPWG", cups->mediaForPwg, missing);
    if (!whole) {
        error = QStringLiteral("%1 has no %2").arg(library.fileName(), missing);
        return nullptr;
    }
    return cups;
}

} // namespace

const CupsLibrary* cupsLibrary(QString& error) {
    // Tried once: a library that is not there now will not be there on the next print either.
    // Never freed: a call that a server keeps waiting may still use it as the program ends.
    static auto* const loadError = new QString;
    static const CupsLibrary* const cups =
        loadCupsLibrary(QString::fromLatin1(CupsLibraryName), *loadError).release();
    error = *loadError;
    return cups;
}

QString cupsLibraryError(const QString& name) {
    QString error;
    loadCupsLibrary(name, error);
    return error;
}

} // namespace kokoro::platform
