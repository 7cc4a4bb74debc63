// The save dialog on Windows: Windows' own, IFileSaveDialog, shown by the program itself and not
// through QFileDialog, which keeps its history in the registry, under
// HKEY_CURRENT_USER\Software\QtProject, whichever dialog it shows. Qt's dialog of widgets is
// left for the platforms with no Windows desktop beneath them, such as the tests' offscreen one.
#include "native_save_dialog.h"

#include "message_boxes.h"
#include "qt_save_dialog.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include <windows.h>

#include <shobjidl.h>

#include <memory>
#include <string>
#include <vector>

namespace kokoro::ui {

namespace {

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface> using ComHeld = std::unique_ptr<Interface, ComRelease>;

std::wstring wide(const QString& text) {
    return text.toStdWString();
}

// The dialog, set up as askSaveFile() tells; none when Windows could not make it.
ComHeld<IFileSaveDialog> madeDialog(const QString& title, const QList<SaveFileType>& types,
                                    const QString& suggestedPath) {
    IFileSaveDialog* created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&created)))) {
        return nullptr;
    }
    ComHeld<IFileSaveDialog> dialog(created);
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // A path of the file system, never a library or a phone; asked before a file is replaced,
    // and not a read-only one; not put among the recent files.
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_OVERWRITEPROMPT |
                       FOS_NOREADONLYRETURN | FOS_NOCHANGEDIR | FOS_DONTADDTORECENT);
    dialog->SetTitle(wide(title).c_str());

    std::vector<std::wstring> names;
    std::vector<std::wstring> patterns;
    for (const SaveFileType& type : types) {
        names.push_back(wide(type.filter));
        patterns.push_back(wide(QStringLiteral("*.") + type.suffix));
    }
    std::vector<COMDLG_FILTERSPEC> specs;
    for (std::size_t index = 0; index < names.size(); ++index) {
        specs.push_back({names[index].c_str(), patterns[index].c_str()});
    }
    if (!specs.empty()) {
        dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
        dialog->SetFileTypeIndex(1);
        // Set before the dialog is shown, it follows the type the user picks, in the name box
        // too.
        dialog->SetDefaultExtension(wide(types.constFirst().suffix).c_str());
    }

    const QFileInfo suggested(suggestedPath);
    IShellItem* folder = nullptr;
    if (SUCCEEDED(SHCreateItemFromParsingName(
            wide(QDir::toNativeSeparators(suggested.absolutePath())).c_str(), nullptr,
            IID_PPV_ARGS(&folder)))) {
        dialog->SetFolder(folder);
        folder->Release();
    }
    dialog->SetFileName(wide(suggested.fileName()).c_str());
    return dialog;
}

// The file chosen in the dialog, with its type's filter; none when there is no file path.
std::optional<ChosenSaveFile> chosenIn(IFileSaveDialog& dialog, const QList<SaveFileType>& types) {
    IShellItem* result = nullptr;
    if (FAILED(dialog.GetResult(&result))) {
        return std::nullopt;
    }
    const ComHeld<IShellItem> item(result);
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        return std::nullopt;
    }
    ChosenSaveFile chosen{QDir::fromNativeSeparators(QString::fromWCharArray(path)), QString()};
    CoTaskMemFree(path);
    UINT type = 0;
    if (SUCCEEDED(dialog.GetFileTypeIndex(&type)) && type >= 1 &&
        type <= static_cast<UINT>(types.size())) {
        chosen.filter = types[static_cast<qsizetype>(type) - 1].filter;
    }
    return chosen;
}

// The dialog shown, owned by the parent's window; none when the user cancelled, or when
// Windows could not show it, as the user is told.
std::optional<ChosenSaveFile> askInWindowsDialog(QWidget* parent, const QString& title,
                                                 const QList<SaveFileType>& types,
                                                 const QString& suggestedPath) {
    const QString failed = QStringLiteral("保存先を選ぶダイアログを開けませんでした。");
    const ComHeld<IFileSaveDialog> dialog = madeDialog(title, types, suggestedPath);
    if (!dialog) {
        toolkit::showWarning(parent, title, failed);
        return std::nullopt;
    }
    const HWND owner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
    // Windows disables the owner alone; the program's other windows take no input either, as
    // under a dialog of Qt's: Qt blocks them for a modal window that is shown but not on the
    // screen, as for the native dialogs that Qt shows itself.
    QDialog blocker(parent);
    blocker.setAttribute(Qt::WA_DontShowOnScreen);
    blocker.setWindowModality(Qt::ApplicationModal);
    blocker.show();
    const HRESULT shown = dialog->Show(owner);
    blocker.hide();
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        return std::nullopt;
    }
    if (FAILED(shown)) {
        toolkit::showWarning(parent, title, failed);
        return std::nullopt;
    }
    return chosenIn(*dialog, types);
}

} // namespace

std::optional<ChosenSaveFile> askSaveFile(QWidget* parent, const QString& title,
                                          const QList<SaveFileType>& types,
                                          const QString& suggestedPath) {
    if (QGuiApplication::platformName() != u"windows") {
        return askInQtSaveDialog(parent, title, types, suggestedPath);
    }
    // Qt's Windows platform has begun COM on this thread; this only counts it once more.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    std::optional<ChosenSaveFile> chosen = askInWindowsDialog(parent, title, types, suggestedPath);
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return chosen;
}

} // namespace kokoro::ui
