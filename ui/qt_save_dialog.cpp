// Qt's own save dialog, which changes the suffix in its name box when the user picks a filter.
#include "qt_save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace kokoro::ui {

namespace {

// The type of a filter, or none.
const SaveFileType* typeOf(const QList<SaveFileType>& types, const QString& filter) {
    const auto found =
        std::find_if(types.begin(), types.end(),
                     [&filter](const SaveFileType& type) { return type.filter == filter; });
    return found == types.end() ? nullptr : &*found;
}

bool hasSuffixOfOne(const QFileInfo& file, const QList<SaveFileType>& types) {
    return std::any_of(types.begin(), types.end(), [&file](const SaveFileType& type) {
        return file.suffix().compare(type.suffix, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

std::optional<ChosenSaveFile> askInQtSaveDialog(QWidget* parent, const QString& title,
                                                const QList<SaveFileType>& types,
                                                const QString& suggestedPath) {
    QStringList filters;
    for (const SaveFileType& type : types) {
        filters << type.filter;
    }
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (!types.isEmpty()) {
        dialog.setDefaultSuffix(types.constFirst().suffix);
    }
    dialog.setDirectory(QFileInfo(suggestedPath).absolutePath());
    dialog.selectFile(QFileInfo(suggestedPath).fileName());
    // Picking another filter changes the suffix that is added, and the one already typed when
    // it is one of the types'.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &types](const QString& filter) {
            const SaveFileType* picked = typeOf(types, filter);
            if (picked == nullptr) {
                return;
            }
            dialog.setDefaultSuffix(picked->suffix);
            const QStringList chosen = dialog.selectedFiles();
            if (chosen.size() == 1 && hasSuffixOfOne(QFileInfo(chosen[0]), types)) {
                dialog.selectFile(QFileInfo(chosen[0]).completeBaseName() + u'.' + picked->suffix);
            }
        });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ChosenSaveFile{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

} // namespace kokoro::ui
