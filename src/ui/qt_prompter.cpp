/*
 * Answers a MessageRequest with a modal QMessageBox. The request's button set and icon are mapped
 * to Qt's standard buttons and icons, the box is run, and the clicked standard button is mapped
 * back to its kId result code. The default button, the Escape button and the value returned all
 * come from the same table of choices, so what the user sees and what Ask returns agree.
 */
#include "ui/qt_prompter.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/text_encoding.h"

namespace ui {

namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int result;
};

// Order matters: buttons are added in this order, and the first is the default when the request
// names none. A value outside the enum gets a single OK.
std::vector<ButtonChoice> ButtonsOf(MbButtons buttons) {
    switch (buttons) {
        case MbButtons::Ok: return {{QMessageBox::Ok, kIdOk}};
        case MbButtons::OkCancel: return {{QMessageBox::Ok, kIdOk}, {QMessageBox::Cancel, kIdCancel}};
        case MbButtons::YesNo: return {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}};
        case MbButtons::YesNoCancel:
            return {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}, {QMessageBox::Cancel, kIdCancel}};
        case MbButtons::RetryCancel:
            return {{QMessageBox::Retry, kIdRetry}, {QMessageBox::Cancel, kIdCancel}};
        case MbButtons::AbortRetryIgnore:
            return {{QMessageBox::Abort, kIdAbort}, {QMessageBox::Retry, kIdRetry},
                    {QMessageBox::Ignore, kIdIgnore}};
    }
    return {{QMessageBox::Ok, kIdOk}};
}

QMessageBox::Icon IconOf(MbIcon icon) {
    switch (icon) {
        case MbIcon::None: return QMessageBox::NoIcon;
        case MbIcon::Information: return QMessageBox::Information;
        case MbIcon::Exclamation: return QMessageBox::Warning;
        case MbIcon::Question: return QMessageBox::Question;
        case MbIcon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// The owner goes through qobject_cast, so an owner that is not a widget gives a box without a
// parent.
int QtPrompter::Ask(const MessageRequest& request) {
    QMessageBox box(IconOf(request.icon), ToDisplayText(request.title),
                    ToDisplayText(request.text), QMessageBox::NoButton,
                    qobject_cast<QWidget*>(request.owner));
    // Plain text format means the message is shown as written and never read as markup.
    box.setTextFormat(Qt::PlainText);
    const std::vector<ButtonChoice> buttons = ButtonsOf(request.buttons);
    for (const ButtonChoice& choice : buttons) {
        QPushButton* button = box.addButton(choice.button);
        // Example: YesNoCancel with defaultButton 0 makes Yes the default; with kIdNo it makes No
        // the default. A defaultButton that is not in the set gets no default from this loop.
        if (choice.result == request.defaultButton || (!request.defaultButton && &choice == &buttons.front()))
            box.setDefaultButton(button);
    }
    // Escape answers Cancel where there is one, else the only button.
    for (const ButtonChoice& choice : buttons)
        if (choice.result == kIdCancel || buttons.size() == 1) box.setEscapeButton(box.button(choice.button));
    box.exec();
    // When no button was clicked, clickedButton is null and the standard button is NoButton, which
    // matches no choice.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonChoice& choice : buttons)
        if (choice.button == clicked) return choice.result;
    // When no choice matched, a one-button box answers with that button and any other box answers
    // Cancel, the same as Escape.
    return buttons.size() == 1 ? buttons.front().result : kIdCancel;
}

}  // namespace ui
