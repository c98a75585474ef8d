#include "app/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QAccessible>
#include <QEvent>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QSpacerItem>
#include <algorithm>
#include <QTimer>
#include <QPointer>

namespace pondrel {

NormalPointer::NormalPointer() {
    while (const QCursor* c = QGuiApplication::overrideCursor()) {
        lifted_.push_back(*c);
        QGuiApplication::restoreOverrideCursor();
    }
}

NormalPointer::~NormalPointer() {
    for (auto it = lifted_.rbegin(); it != lifted_.rend(); ++it) QGuiApplication::setOverrideCursor(*it);
}

namespace {

// A box is as wide as its text and buttons, and the window manager cuts a
// longer title ("No Pl… rated"): the box keeps room for the title in the
// system font, bold as title bars often set it, beside the window's icon
// and its three buttons with the padding between them. Under openbox these
// take about seven lines' height; eight leave some slack for other themes.
void KeepTitleWhole(QMessageBox& box) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int wanted = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QMargins margins = grid->contentsMargins();
    const int inside = wanted - margins.left() - margins.right();
    // The box sizes itself from its layout's minimum each time it shows.
    grid->addItem(new QSpacerItem(std::max(inside, 0), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                  0, 1, grid->columnCount());
}

// Tells a screen reader that the owner window is active again once its
// dialog has gone. Qt 6.4 tells of the window's activation before it counts
// the window as active, so the platform hears "deactivated" instead, and a
// screen reader stays silent until the user switches windows; checked with
// Orca 43 after the file dialog. Told again, right after the window's own
// activation (the window manager's answer comes a moment later).
void TellActive(QWidget* window) {
    QAccessible::State active;
    active.active = true;
    QAccessibleStateChangeEvent event(window, active);
    QAccessible::updateAccessibility(&event);
}

class ActivationTeller : public QObject {
public:
    explicit ActivationTeller(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        QTimer::singleShot(5000, this, [this] { deleteLater(); });  // the window never came back
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowActivate) {
            window_->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                if (window_->isActiveWindow()) TellActive(window_);
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* window_;
};

class OwnerBack {
public:
    // Without a parent, the window that was active when the dialog was asked for.
    explicit OwnerBack(QWidget* parent) : window_(parent ? parent->window() : QApplication::activeWindow()) {}
    ~OwnerBack() {
        if (!window_ || !window_->isVisible()) return;
        window_->activateWindow();
        if (!QAccessible::isActive()) return;
        if (window_->isActiveWindow()) {
            QTimer::singleShot(0, window_, [w = window_] {
                if (w) TellActive(w);
            });
            return;
        }
        new ActivationTeller(window_);  // NOLINT(bugprone-unhandled-exception-at-new): the window owns it
        // Under some window managers Qt 6.4 never hears that the window has
        // the keyboard again (checked with openbox): it is told so, once the
        // dialog's window has surely gone.
        QTimer::singleShot(150, window_, [w = window_] {
            if (w && w->isVisible() && !w->isActiveWindow() && !QApplication::activeModalWidget() &&
                !QApplication::activePopupWidget())
                QApplication::setActiveWindow(w);
        });
    }
    OwnerBack(const OwnerBack&) = delete;
    OwnerBack& operator=(const OwnerBack&) = delete;

private:
    QPointer<QWidget> window_;
};

}  // namespace

int QtDialogs::MessageBox(const std::string& text, const std::string& title, int code) {
    const OwnerBack back(parent_);
    QMessageBox box(parent_);
    box.setWindowTitle(QString::fromStdString(title));
    // Messages quote names and values from files: "<b>" in one is text.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    switch (code) {
        case MbRetryCancelStop:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Retry);
            break;
        case MbYesNoCancelQuestion:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case MbOkCancelExclamation:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    box.setEscapeButton(code == MbOk ? QMessageBox::Ok : QMessageBox::Cancel);
    KeepTitleWhole(box);
    const NormalPointer arrow;
    switch (box.exec()) {
        case QMessageBox::Ok: return IdOk;
        case QMessageBox::Retry: return IdRetry;
        case QMessageBox::Yes: return IdYes;
        case QMessageBox::No: return IdNo;
        default: return code == MbOk ? IdOk : IdCancel;
    }
}

namespace {

// Icons and types of the dialogs' entries, from names alone. Qt's own
// provider reads a file whose name does not tell its type, on the program's
// one thread, as soon as a path is typed: a pipe or a file under /proc such
// as /proc/kmsg would then hold the dialog and the window up for ever.
class NameOnlyIcons : public QFileIconProvider {
public:
    static NameOnlyIcons& Shared() {
        static NameOnlyIcons icons;
        return icons;
    }
    // Made here, on the program's thread; the model asks from its own too.
    NameOnlyIcons() : folder_(QFileIconProvider::icon(Folder)), file_(QFileIconProvider::icon(File)) {}

    QIcon icon(IconType type) const override {
        if (type == Folder) return folder_;
        return type == File ? file_ : QFileIconProvider::icon(type);
    }
    QIcon icon(const QFileInfo& info) const override { return info.isDir() ? folder_ : file_; }
    QString type(const QFileInfo& info) const override {
        // Folders, drives and the rest are told apart without reading.
        if (!info.isFile()) return QFileIconProvider::type(info);
        const QMimeType mime = mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QIcon folder_, file_;
    QMimeDatabase mimes_;
};

std::optional<std::string> RunFileDialog(QWidget* parent, const FileDialogSpec& spec, bool save) {
    const OwnerBack back(parent);
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, spec, save);
    const NormalPointer arrow;
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return dialog->selectedFiles().first().toStdString();
}

}  // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const FileDialogSpec& spec, bool save) {
    auto dialog = std::make_unique<QFileDialog>(parent, QString::fromStdString(spec.title),
                                                QString::fromStdString(spec.folder),
                                                QString::fromStdString(spec.filter));
    // Every dialog of the program (Open, Save As, Print to PDF) is made here.
    dialog->setIconProvider(&NameOnlyIcons::Shared());
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!spec.defaultSuffix.empty()) dialog->setDefaultSuffix(QString::fromStdString(spec.defaultSuffix));
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !spec.confirmReplace);
    // A wildcard initial name only restates the filter; a real name is offered.
    if (!spec.initialName.empty() && spec.initialName.find('*') == std::string::npos)
        dialog->selectFile(QString::fromStdString(spec.initialName));
    return dialog;
}

std::optional<std::string> QtDialogs::OpenFileName(const FileDialogSpec& spec) {
    return RunFileDialog(parent_, spec, false);
}

std::optional<std::string> QtDialogs::SaveFileName(const FileDialogSpec& spec) {
    return RunFileDialog(parent_, spec, true);
}

}  // namespace pondrel
