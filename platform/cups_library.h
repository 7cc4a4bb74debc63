// libcups, opened on the first print: the program starts without it and the libraries it loads.
#pragma once

#include <cups/cups.h>

#include <QString>

namespace kokoro::platform {

// The calls of libcups that printing makes, found in the library once it is loaded.
struct CupsLibrary {
    decltype(&::cupsCancelJob2) cancelJob2 = nullptr;
    decltype(&::cupsCreateJob) createJob = nullptr;
    decltype(&::cupsDoRequest) doRequest = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::cupsFinishDocument) finishDocument = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::cupsSetPasswordCB2) setPasswordCallback = nullptr;
    decltype(&::cupsStartDocument) startDocument = nullptr;
    decltype(&::cupsUser) user = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::httpAssembleURIf) assembleUriF = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::httpConnect2) connect2 = nullptr;
    decltype(&::httpSetTimeout) setTimeout = nullptr;
    decltype(&::ippAddInteger) addInteger = nullptr;
    decltype(&::ippAddString) addString = nullptr;
    decltype(&::ippAddStrings) addStrings = nullptr;
    decltype(&::ippDelete) deleteMessage = nullptr;
    decltype(&::ippFindAttribute) findAttribute = nullptr;
    decltype(&::ippFirstAttribute) firstAttribute = nullptr;
    decltype(&::ippGetBoolean) getBoolean = nullptr;
    decltype(&::ippGetCount) getCount = nullptr;
    decltype(&::ippGetGroupTag) getGroupTag = nullptr;
    decltype(&::ippGetInteger) getInteger = nullptr;
    decltype(&::ippGetName) getName = nullptr;
    decltype(&::ippGetString) getString = nullptr;
    decltype(&::ippNewRequest) newRequest = nullptr;
    decltype(&::ippNextAttribute) nextAttribute = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::pwgMediaForLegacy) mediaForLegacy = nullptr;
    decltype(&::pwgMediaForPWG) mediaForPwg = nullptr;
};

// The library by the name the system's loader knows it by.
inline constexpr const char* CupsLibraryName = "libcups.so.2";

// The system's libcups, loaded by the first caller, from any thread, and kept to the program's
// very end, for the calls still waiting on a server then; null when it cannot be, error then
// saying why.
const CupsLibrary* cupsLibrary(QString& error);

// Why a library of that name would not serve as libcups, in the loader's words: empty where it
// would. The library is left loaded, never handed out.
QString cupsLibraryError(const QString& name);

} // namespace kokoro::platform
