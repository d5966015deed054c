/*
 * Builds a Qt dialog from a DialogTemplate laid out in dialog units, and lets the program drive it
 * by control id. Create makes the window, its menu bar and one widget per template control, then
 * names controls for assistive tools. CreateControl records each control with an id in m_controls
 * and m_styles, and Connect routes its signals through Send to OnCommand, where m_dispatch and
 * subclasses handle them. DoModal runs Create and OnInitDialog, then a modal hook or exec until
 * EndDialog. Calls that change controls from the program raise m_silent, so their signals do not
 * come back as notifications.
 */
#include "ui/dialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/text_encoding.h"
#include "platform/ui_thread.h"
#include "ui/app_style.h"
#include "ui/control_labels.h"
#include "ui/icons.h"
#include "ui/list_popup_style.h"
#include "ui/modal_hook.h"
#include "ui/timers.h"

namespace ui {

namespace {

// The id is stored on each widget so HandleKey can look up the control's template style from the
// widget that got the key.
constexpr const char* kIdProperty = "ctrlId";

QString ToQt(std::string_view text) { return ToDisplayText(text); }

// A caption with & mnemonics shown by a widget that has none: "&&" is one '&', a lone '&' goes.
QString WithoutMnemonics(const QString& text) {
    // Example: "Save && &Quit" becomes "Save & Quit"; a trailing lone '&' is dropped.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Breaks a button caption at the blank that best balances its lines when it is too wide.
QString WrapCaption(const QString& text, const QFontMetrics& metrics, int width) {
    // The width is measured without the & marks, which are not drawn; a caption with no blank is
    // left unbroken however wide it is.
    if (metrics.horizontalAdvance(WithoutMnemonics(text)) <= width || !text.contains(' '))
        return text;
    qsizetype best = -1;
    // The blank nearest the middle wins, the earlier one on a tie. For "Log on to site" (14
    // characters, middle 7) the blanks at 3, 6 and 9 lie 4, 1 and 2 away, so the caption becomes
    // "Log on" over "to site".
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == ' ' && (best < 0 || std::abs(i - text.size() / 2) <
                                               std::abs(best - text.size() / 2)))
            best = i;
    QString wrapped = text;
    wrapped[best] = '\n';
    return wrapped;
}

bool IsListBox(QWidget* w) { return qobject_cast<QListWidget*>(w) != nullptr; }

}  // namespace

CDialog::CDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate) {}

// Every timer still registered is stopped, so no callback reaches a destroyed dialog.
CDialog::~CDialog() {
    for (const int id : m_timers) GetTimers().Stop(this, id);
}

// m_baseX is the average character width and a horizontal unit a quarter of it: with m_baseX 7,
// 100 units give 175 pixels.
int CDialog::ToPixelsX(int dialogUnits) const { return qRound(dialogUnits * m_baseX / 4.0); }
// With m_baseY 16, 20 units give 40 pixels.
int CDialog::ToPixelsY(int dialogUnits) const { return qRound(dialogUnits * m_baseY / 8.0); }

void CDialog::Create() {
    // DoModal calls Create on every run; only the first call builds anything.
    if (m_created) return;
    m_created = true;
    UseAppStyle();

    // Dialog units follow the dialog's font: a horizontal unit is a quarter of the average
    // character width, a vertical unit an eighth of the character height.
    const QFontMetricsF metrics(font());
    // The width of all 52 letters divided by 52 gives the average character width.
    m_baseX = metrics.horizontalAdvance(
                  QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
              52.0;
    m_baseY = metrics.height();

    // CustomizeWindowHint makes only the hints listed here appear on the frame.
    Qt::WindowFlags flags = (m_template.style & kDlgAppWindow) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (!(m_template.style & kDlgNoCloseBox)) flags |= Qt::WindowCloseButtonHint;
    if (m_template.style & kDlgMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setWindowTitle(ToQt(m_template.caption));
    if (m_template.iconId) setWindowIcon(LoadIcon(m_template.iconId));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // With a fixed-size constraint the window takes exactly the client's size plus the menu bar
    // and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (m_template.menu) {
        m_menuBar = BuildMenuBar(*m_template.menu, this);
        layout->setMenuBar(m_menuBar);
        for (QAction* action : m_menuBar->findChildren<QAction*>()) {
            const int id = CommandIdOf(action);
            // Only actions with a command id report to the dialog; a chosen item arrives as a
            // Clicked notification for its id.
            if (id) connect(action, &QAction::triggered, this, [this, id] { Send(id, Notify::Clicked); });
        }
    }
    m_client = new QWidget(this);
    // The client's size is the template size converted to pixels, and controls are placed in its
    // coordinates.
    m_client->setFixedSize(ToPixelsX(m_template.cx), ToPixelsY(m_template.cy));
    layout->addWidget(m_client);

    QWidget* pendingLabel = nullptr;
    std::vector<QWidget*> widgets;
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = CreateControl(control, pendingLabel);
        widgets.push_back(widget);
        // Only a label with a mnemonic is passed on, and CreateControl makes it the buddy of the
        // next control, so Alt with its letter moves the focus there.
        pendingLabel = (control.kind == Ctl::Label && control.text.find('&') != std::string::npos)
                           ? widget
                           : nullptr;
    }
    // A label with a mnemonic and no control after it shows its caption plainly.
    if (auto* label = qobject_cast<QLabel*>(pendingLabel)) label->setText(WithoutMnemonics(label->text()));
    NameControls(widgets);
}

void CDialog::NameControls(const std::vector<QWidget*>& widgets) {
    // widgets and m_template.controls are parallel, since Create pushes one widget per template
    // control, so the indexes returned here index both.
    const std::vector<int> namedBy = FindNamingControls(m_template.controls);
    for (size_t i = 0; i < widgets.size(); ++i) {
        const ControlTemplate& c = m_template.controls[i];
        QWidget* widget = widgets[i];
        // A name given in the template wins over any label; a button with no caption shows it as a
        // tooltip too.
        if (!c.accessibleName.empty()) {
            SetControlName(widget, ToQt(c.accessibleName));
            if (c.text.empty() && qobject_cast<QAbstractButton*>(widget))
                widget->setToolTip(widget->accessibleName());
            continue;
        }
        // A control of our own that named itself keeps its name.
        if (namedBy[i] < 0 || !widget->accessibleName().isEmpty()) continue;
        // A naming index may point at a label or a group box.
        QWidget* naming = widgets[static_cast<size_t>(namedBy[i])];
        SetControlName(widget,
                       WithoutMnemonics(ToQt(m_template.controls[namedBy[i]].text)).simplified());
        // A group box's caption changes with what the dialog shows (the site logged on to).
        if (qobject_cast<QGroupBox*>(naming)) m_namedByGroup.emplace_back(naming, widget);
    }
    // Drop-downs that named themselves (controls of our own) name their lists too.
    for (QWidget* widget : widgets)
        if (qobject_cast<QComboBox*>(widget)) SetControlName(widget, widget->accessibleName());
}

void CDialog::SetControlName(QWidget* widget, const QString& name) {
    widget->setAccessibleName(name);
    // The list that drops down is a window of its own to assistive tools: it bears the name of
    // its drop-down.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) combo->view()->setAccessibleName(name);
}

QWidget* CDialog::CreateControl(const ControlTemplate& c, QWidget* previousLabel) {
    // Each edge is converted and the size is their difference, so adjacent controls meet without
    // rounding gaps. With m_baseX 7, x 3 and cx 3, the edges are 5 and 11, so the width is 6
    // pixels, where ToPixelsX(3) alone gives 5.
    const QRect rect(ToPixelsX(c.x), ToPixelsY(c.y), ToPixelsX(c.x + c.cx) - ToPixelsX(c.x),
                     ToPixelsY(c.y + c.cy) - ToPixelsY(c.y));
    const QString text = ToQt(c.text);
    QWidget* widget = nullptr;
    // Any other kind of control ends the current radio group, so the next radio button starts a
    // new one.
    if (c.kind != Ctl::RadioButton) m_radioGroup = nullptr;

    switch (c.kind) {
        case Ctl::Label: {
            auto* label = new QLabel(m_client);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment((c.style & kCenter   ? Qt::AlignHCenter
                                 : c.style & kRight  ? Qt::AlignRight
                                                     : Qt::AlignLeft) |
                                Qt::AlignTop);
            // A mnemonic of a label moves the focus to the control after it (its buddy).
            label->setText(text);
            if (c.style & kSunken) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                label->setMargin(1);
            }
            widget = label;
            break;
        }
        case Ctl::GroupBox:
            // Group boxes are lowered below their siblings after placement, so the controls drawn
            // inside them stay on top.
            widget = new QGroupBox(text, m_client);
            break;
        case Ctl::PushButton:
        case Ctl::DefPushButton: {
            auto* button = new QPushButton(m_client);
            // Not auto-default, so a focused button does not take over as default; Enter is
            // handled by HandleKey instead.
            button->setAutoDefault(false);
            button->setDefault(c.kind == Ctl::DefPushButton);
            if (c.style & kBitmap) {
                button->setIcon(QIcon(LoadBitmap(c.imageId)));
                // The picture is 4 pixels smaller than the button each way, leaving room for its
                // frame.
                button->setIconSize(QSize(rect.width() - 4, rect.height() - 4));
            }
            // The caption is wrapped to the button's width less 6 pixels for its margins.
            button->setText(c.style & kMultiLineText
                                ? WrapCaption(text, button->fontMetrics(), rect.width() - 6)
                                : text);
            // The line break is the button's layout, not part of what it is called.
            if (c.style & kMultiLineText)
                button->setAccessibleName(WithoutMnemonics(text).simplified());
            if (c.style & kFlat) button->setFlat(true);
            widget = button;
            break;
        }
        case Ctl::CheckBox:
            widget = new QCheckBox(text, m_client);
            break;
        case Ctl::RadioButton: {
            // An exclusive button group of its own, since radio buttons of several groups share
            // one parent; the buttons stay auto-exclusive, which is what makes assistive tools
            // announce them as radio buttons.
            auto* radio = new QRadioButton(text, m_client);
            // A new group starts at the first radio button after a non-radio control (m_radioGroup
            // was cleared) or at one marked kGroup.
            if (!m_radioGroup || (c.style & kGroup)) {
                m_radioGroup = new QButtonGroup(this);
                m_radioGroup->setExclusive(true);
            }
            m_radioGroup->addButton(radio);
            widget = radio;
            break;
        }
        case Ctl::Edit:
            if (c.style & kMultiline) {
                auto* edit = new QPlainTextEdit(m_client);
                // Multi-line edits let Tab move the focus rather than type a tab character.
                edit->setReadOnly(c.style & kReadOnly);
                edit->setTabChangesFocus(true);
                // Either horizontal scroll style turns word wrap off, so long lines run past the
                // right edge.
                edit->setLineWrapMode((c.style & (kHScroll | kAutoHScroll))
                                          ? QPlainTextEdit::NoWrap
                                          : QPlainTextEdit::WidgetWidth);
                edit->setVerticalScrollBarPolicy((c.style & kVScroll) ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
                edit->setHorizontalScrollBarPolicy((c.style & kHScroll) ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
                edit->setPlainText(text);
                widget = edit;
            } else {
                auto* edit = new QLineEdit(text, m_client);
                edit->setReadOnly(c.style & kReadOnly);
                if (c.style & kPassword) edit->setEchoMode(QLineEdit::Password);
                widget = edit;
            }
            break;
        case Ctl::ComboDropList:
        case Ctl::ComboDropDown: {
            auto* combo = new CListComboBox(m_client);
            combo->setEditable(c.kind == Ctl::ComboDropDown);
            // The list shows as many rows as fit below the closed box, at least 5. With a
            // 120-pixel template height, a 24-pixel box and a 14-pixel font, that is (120 - 24) /
            // 16 = 6 rows.
            combo->setMaxVisibleItems(qMax(5, (rect.height() - combo->sizeHint().height()) /
                                                  qMax(1, combo->fontMetrics().height() + 2)));
            widget = combo;
            break;
        }
        case Ctl::ListBox: {
            auto* list = new QListWidget(m_client);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setHorizontalScrollBarPolicy((c.style & kHScroll) ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            widget = list;
            break;
        }
        case Ctl::TreeView: {
            auto* tree = new QTreeWidget(m_client);
            tree->setHeaderHidden(true);
            tree->setColumnCount(1);
            tree->setRootIsDecorated(true);
            widget = tree;
            break;
        }
        case Ctl::RichEdit: {
            auto* edit = new QTextEdit(m_client);
            edit->setReadOnly(c.style & kReadOnly);
            edit->setTabChangesFocus(true);
            widget = edit;
            break;
        }
        case Ctl::Icon: {
            auto* label = new QLabel(m_client);
            label->setPixmap(LoadIcon(c.imageId).pixmap(32, 32));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case Ctl::Custom:
            Q_ASSERT_X(c.create, "CDialog", "a custom control without a create function");
            // With no create function the assertion fails in debug builds, and the release path
            // below still yields a widget.
            widget = c.create ? c.create(m_client) : nullptr;
            // Without a widget the place stays empty rather than the dialog failing.
            if (!widget) widget = new QWidget(m_client);
            else if (widget->parentWidget() != m_client) widget->setParent(m_client);
            break;
    }

    // A combo box's height in the template is its dropped-down height; the box keeps its own.
    if (qobject_cast<QComboBox*>(widget))
        widget->setGeometry(rect.x(), rect.y(), rect.width(), widget->sizeHint().height());
    else
        widget->setGeometry(rect);
    if (c.kind == Ctl::GroupBox) widget->lower();
    if (c.style & kDisabled) widget->setEnabled(false);
    if (c.style & kHidden) widget->hide();
    // The label before this control had a mnemonic, so the mnemonic now moves the focus here.
    if (auto* label = qobject_cast<QLabel*>(previousLabel)) label->setBuddy(widget);

    // Controls with kIdStatic are not registered: GetDlgItem cannot find them, and Connect sends
    // nothing for them.
    if (c.id != kIdStatic) {
        widget->setObjectName(QStringLiteral("id%1").arg(c.id));
        widget->setProperty(kIdProperty, c.id);
        // With a repeated id, the later control replaces the earlier one in both maps.
        m_controls[c.id] = widget;
        m_styles[c.id] = c.style;
    }
    // The dialog sees every control's key presses first, so Enter, Escape and F1 act the same
    // wherever the focus is.
    widget->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
    Connect(c, widget);
    return widget;
}

void CDialog::Connect(const ControlTemplate& c, QWidget* widget) {
    const int id = c.id;
    if (id == kIdStatic) return;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button)) {
            // The state is what counts, not how it changed: a box ticked or a radio button chosen
            // by an assistive tool's action (no click) must be followed like a click. A radio
            // button reports when it comes on; the one going off says nothing.
            connect(button, &QAbstractButton::toggled, this, [this, id, button](bool checked) {
                // m_silent is above 0 while the program sets the state itself, and then no
                // notification is sent.
                if (!m_silent && (checked || !qobject_cast<QRadioButton*>(button)))
                    Send(id, Notify::Clicked);
            });
        } else {
            connect(button, &QAbstractButton::clicked, this,
                    [this, id] { Send(id, Notify::Clicked); });
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        connect(line, &QLineEdit::textChanged, this, [this, id] { Send(id, Notify::Change); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(plain, &QPlainTextEdit::textChanged, this, [this, id] { Send(id, Notify::Change); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // activated is emitted for choices made in the list; a selection made by the program is
        // still guarded by m_silent.
        connect(combo, &QComboBox::activated, this, [this, id] {
            if (!m_silent) Send(id, Notify::SelChange);
        });
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this, [this, id] {
                if (!m_silent) Send(id, Notify::Change);
            });
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, id] {
            if (!m_silent) Send(id, Notify::SelChange);
        });
        // Double clicks are not guarded by m_silent; DoubleClickAsUser sends its notification
        // directly instead.
        connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { Send(id, Notify::DblClk); });
    }
}

void CDialog::Send(int id, Notify code) { OnCommand(id, code); }

bool CDialog::OnCommand(int id, Notify code) {
    // m_dispatch sees every notification first, and returning true consumes it; otherwise only
    // Clicked on OK or Cancel has a default action.
    if (m_dispatch && m_dispatch(id, code)) return true;
    if (code != Notify::Clicked) return false;
    if (id == kIdOk) {
        OnOK();
        return true;
    }
    if (id == kIdCancel) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialog::OnSysCommand(int /*id*/) {}

void CDialog::AppendSystemMenuItem(int id, const std::string& text) {
    // Entries are kept in the order appended and shown only by contextMenuEvent.
    m_systemMenu.emplace_back(id, text);
}

void CDialog::contextMenuEvent(QContextMenuEvent* event) {
    // With no entries added, the base class handles the context menu.
    if (m_systemMenu.empty()) return QDialog::contextMenuEvent(event);
    MenuTemplate menu;
    for (const auto& [id, text] : m_systemMenu) menu.items.push_back(ui::Item(id, text));
    // A zero result means nothing was chosen and is not passed on.
    const int chosen = TrackPopupMenu(menu, this, event->globalPos());
    if (chosen) OnSysCommand(chosen);
}

int CDialog::DoModal() {
    RequireUiThread("a modal dialog run");
    Create();
    m_ended = false;
    m_result = -1;
    // OnInitDialog may call EndDialog; the dialog is then never shown and its result is returned
    // at once.
    OnInitDialog();
    if (m_ended) return m_result;
    // A hook runs the modal loop itself; its result counts only when nothing called EndDialog
    // during the run.
    if (IModalHook* hook = GetModalHook()) {
        show();
        const int result = hook->RunModal(*this);
        if (!m_ended) {
            m_ended = true;
            m_result = result;
            hide();
        }
        return m_result;
    }
    // m_inLoop tells EndDialog to end exec with done() rather than just hide the window.
    m_inLoop = true;
    // Hiding a QDialog ends its event loop: a dialog that hides itself while another one runs in
    // its place, and then shows itself again, keeps running.
    do exec();
    while (!m_ended && isVisible());
    m_inLoop = false;
    return m_result;
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    // Outside exec (under a hook, or from OnInitDialog) the dialog is only hidden, and DoModal
    // returns m_result.
    if (m_inLoop) done(result);
    else hide();
}

void CDialog::SetTimer(int id, int milliseconds) {
    RequireUiThread("a timer set");
    // The id is kept so KillTimer and the destructor can stop the timer.
    m_timers.insert(id);
    GetTimers().Start(this, id, milliseconds, [this, id] { OnTimer(id); });
}

void CDialog::KillTimer(int id) {
    // Only ids set through SetTimer are stopped.
    if (m_timers.erase(id)) GetTimers().Stop(this, id);
}

void CDialog::OnTimer(int /*id*/) {}

void CDialog::OnHelp() {}

bool CDialog::OnInitDialog() { return true; }
void CDialog::OnOK() { EndDialog(kIdOk); }
void CDialog::OnCancel() { EndDialog(kIdCancel); }

// The first DefPushButton in template order; kIdOk when the template has none.
int CDialog::DefaultButtonId() const {
    for (const ControlTemplate& c : m_template.controls)
        if (c.kind == Ctl::DefPushButton) return c.id;
    return kIdOk;
}

bool CDialog::HandleKey(QObject* target, int key) {
    if (key == Qt::Key_Escape) {
        PressEscape();
        return true;
    }
    if (key == Qt::Key_F1) {
        PressHelpKey();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto* widget = qobject_cast<QWidget*>(target);
    const QVariant id = widget ? widget->property(kIdProperty) : QVariant();
    // A multi-line edit styled kWantReturn keeps Enter for a new line.
    if (qobject_cast<QPlainTextEdit*>(target) && id.isValid() &&
        (m_styles[id.toInt()] & kWantReturn))
        return false;
    // Enter is consumed even when the focused button is disabled.
    if (auto* button = qobject_cast<QPushButton*>(target)) {
        // Enter presses the button that has the focus.
        if (button->isEnabled()) button->click();
        return true;
    }
    const int defaultId = DefaultButtonId();
    // A default button that is disabled or hidden swallows Enter with no command; when no control
    // has the default id, the command is still sent.
    if (QWidget* button = GetDlgItem(defaultId); button && (!button->isEnabled() || button->isHidden()))
        return true;
    OnCommand(defaultId, Notify::Clicked);
    return true;
}

// An id of 0 stands for no focused control, so Enter goes to the default button.
void CDialog::PressEnter(int fromId) { HandleKey(fromId ? GetDlgItem(fromId) : nullptr, Qt::Key_Return); }

void CDialog::PressEscape() {
    // A disabled Cancel button also blocks Escape and the close box.
    if (QWidget* cancel = GetDlgItem(kIdCancel); cancel && !cancel->isEnabled()) return;
    OnCommand(kIdCancel, Notify::Clicked);
}

void CDialog::PressHelpKey() {
    OnHelp();
}

bool CDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QObject* target = watched;
        // The editable box of a combo box stands for the combo box.
        if (auto* line = qobject_cast<QLineEdit*>(watched))
            if (auto* combo = qobject_cast<QComboBox*>(line->parent())) target = combo;
        // Only keys without modifiers are handled, though the keypad flag is ignored so keypad
        // Enter counts; Shift+Enter and similar pass on.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            HandleKey(target, key->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    // Keys that reach the dialog itself, with no control in between, take the same path.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        HandleKey(nullptr, event->key()))
        return;
    QDialog::keyPressEvent(event);
}

void CDialog::closeEvent(QCloseEvent* event) {
    // Once EndDialog has run, the close proceeds normally.
    if (m_ended) return QDialog::closeEvent(event);
    // The close box is command 2, like Escape.
    event->ignore();
    PressEscape();
}

QWidget* CDialog::GetDlgItem(int id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

std::string CDialog::GetDlgItemText(int id) const {
    QWidget* w = GetDlgItem(id);
    QString text;
    // Qt line ends become CR LF for the program, and SetDlgItemText turns them back.
    if (auto* line = qobject_cast<QLineEdit*>(w)) text = line->text();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        text = plain->toPlainText().replace('\n', QStringLiteral("\r\n"));
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        text = rich->toPlainText().replace('\n', QStringLiteral("\r\n"));
    else if (auto* combo = qobject_cast<QComboBox*>(w)) text = combo->currentText();
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(w)) text = group->title();
    return FromDisplayText(text);
}

void CDialog::SetDlgItemText(int id, std::string_view bytes) {
    QWidget* w = GetDlgItem(id);
    const QString text = ToQt(bytes);
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
        // Controls that this group box names are renamed with its new caption.
        for (const auto& [naming, named] : m_namedByGroup)
            if (naming == group) SetControlName(named, WithoutMnemonics(text).simplified());
    }
}

void CDialog::CheckDlgButton(int id, bool checked) {
    // Set by the program: no notification, as for the selection of a list.
    ++m_silent;
    if (auto* button = Item<QAbstractButton>(id)) button->setChecked(checked);
    --m_silent;
}

bool CDialog::IsDlgButtonChecked(int id) const {
    const auto* button = Item<QAbstractButton>(id);
    return button && button->isChecked();
}

void CDialog::EnableDlgItem(int id, bool enable) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable);
}

bool CDialog::IsDlgItemEnabled(int id) const {
    const QWidget* w = GetDlgItem(id);
    return w && w->isEnabled();
}

void CDialog::ShowDlgItem(int id, bool show) {
    if (QWidget* w = GetDlgItem(id)) w->setVisible(show);
}

void CDialog::SetFocusTo(int id) {
    if (QWidget* w = GetDlgItem(id)) w->setFocus();
}

int CDialog::ListAddString(int id, std::string_view text) {
    const auto it = m_styles.find(id);
    // The entry goes before the first one that compares greater without regard to case, after
    // equal ones. Adding "banana" to "apple", "Cherry" puts it at position 1.
    if (it != m_styles.end() && (it->second & kSorted)) {
        // A sorted list keeps alphabetical order without regard to case.
        const QString value = ToQt(text);
        int position = 0;
        const int count = ListGetCount(id);
        while (position < count &&
               QString::compare(ToQt(ListGetText(id, position)), value, Qt::CaseInsensitive) <= 0)
            ++position;
        return ListInsertString(id, position, text);
    }
    return ListInsertString(id, -1, text);
}

int CDialog::ListInsertString(int id, int position, std::string_view text) {
    QWidget* w = GetDlgItem(id);
    ++m_silent;
    int at = -1;
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        // A negative or too large position appends, and the position actually used is returned.
        at = (position < 0 || position > list->count()) ? list->count() : position;
        list->insertItem(at, ToQt(text));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        at = (position < 0 || position > combo->count()) ? combo->count() : position;
        combo->insertItem(at, ToQt(text));
        // A drop-down list shows no entry until one is selected.
        if (!combo->isEditable() && combo->count() == 1) combo->setCurrentIndex(-1);
    }
    --m_silent;
    return at;
}

void CDialog::ListAppendEntries(int id, std::span<const ListEntry> entries) {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id));
    // A CListEntries model takes the whole batch in one call; any other list is filled entry by
    // entry.
    auto* model = combo ? dynamic_cast<CListEntries*>(combo->model()) : nullptr;
    if (!model) {
        for (const ListEntry& entry : entries)
            ListSetItemData(id, ListInsertString(id, -1, entry.text), entry.data);
        return;
    }
    if (entries.empty()) return;
    ++m_silent;
    const bool wasEmpty = combo->count() == 0;
    std::vector<CListEntries::Entry> rows;
    rows.reserve(entries.size());
    for (const ListEntry& entry : entries) rows.push_back({ToQt(entry.text), entry.data});
    model->Append(std::move(rows));
    // A drop-down list shows no entry until one is selected.
    if (!combo->isEditable() && wasEmpty) combo->setCurrentIndex(-1);
    --m_silent;
}

void CDialog::ListDeleteString(int id, int position) {
    QWidget* w = GetDlgItem(id);
    ++m_silent;
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        // takeItem hands the item over without deleting it, so it is deleted here.
        if (position >= 0 && position < list->count()) delete list->takeItem(position);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (position >= 0 && position < combo->count()) combo->removeItem(position);
    }
    --m_silent;
}

void CDialog::ListSetString(int id, int position, std::string_view text) {
    QWidget* w = GetDlgItem(id);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (QListWidgetItem* item = list->item(position)) item->setText(ToQt(text));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (position >= 0 && position < combo->count()) combo->setItemText(position, ToQt(text));
    }
}

void CDialog::ListResetContent(int id) {
    QWidget* w = GetDlgItem(id);
    ++m_silent;
    if (auto* list = qobject_cast<QListWidget*>(w)) list->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->clear();
    --m_silent;
}

int CDialog::ListGetCount(int id) const {
    QWidget* w = GetDlgItem(id);
    if (auto* list = qobject_cast<QListWidget*>(w)) return list->count();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->count();
    return 0;
}

int CDialog::ListGetCurSel(int id) const {
    QWidget* w = GetDlgItem(id);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        // The list allows one selection, so the first selected item is the selection.
        return selected.isEmpty() ? -1 : list->row(selected.first());
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
    return -1;
}

void CDialog::ListSetCurSel(int id, int position) {
    QWidget* w = GetDlgItem(id);
    ++m_silent;
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        // An out-of-range position clears both the selection and the current row.
        if (position < 0 || position >= list->count()) {
            list->clearSelection();
            list->setCurrentRow(-1);
        } else {
            list->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
    }
    --m_silent;
}

std::string CDialog::ListGetText(int id, int position) const {
    QWidget* w = GetDlgItem(id);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (const QListWidgetItem* item = list->item(position)) return FromDisplayText(item->text());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (position >= 0 && position < combo->count())
            return FromDisplayText(combo->itemText(position));
    }
    return {};
}

void CDialog::ListSetItemData(int id, int position, int data) {
    QWidget* w = GetDlgItem(id);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (QListWidgetItem* item = list->item(position)) item->setData(Qt::UserRole, data);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (position >= 0 && position < combo->count())
            combo->setItemData(position, data, Qt::UserRole);
    }
}

int CDialog::ListGetItemData(int id, int position) const {
    QWidget* w = GetDlgItem(id);
    QVariant data;
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (const QListWidgetItem* item = list->item(position)) data = item->data(Qt::UserRole);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (position >= 0 && position < combo->count()) data = combo->itemData(position, Qt::UserRole);
    } else {
        return -1;
    }
    // A list or combo returns 0 for an entry with no data or a position out of range; any other
    // control returns -1.
    return data.isValid() ? data.toInt() : 0;
}

void CDialog::ListEnsureVisible(int id, int position) {
    if (auto* list = Item<QListWidget>(id))
        if (QListWidgetItem* item = list->item(position)) list->scrollToItem(item);
}

void CDialog::SetWindowText(std::string_view text) { setWindowTitle(ToQt(text)); }
std::string CDialog::GetWindowText() const { return FromDisplayText(windowTitle()); }

QAction* CDialog::MenuAction(int id) const {
    if (!m_menuBar) return nullptr;
    // The search covers every action under the menu bar, submenus included, and takes the first
    // with the id.
    for (QAction* action : m_menuBar->findChildren<QAction*>())
        if (CommandIdOf(action) == id) return action;
    return nullptr;
}

void CDialog::CheckMenuItem(int id, bool checked) {
    if (QAction* action = MenuAction(id)) {
        // Items become checkable the first time they are checked.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void CDialog::EnableMenuItem(int id, bool enable) {
    if (QAction* action = MenuAction(id)) action->setEnabled(enable);
}

void CDialog::ClickDlgItem(int id) {
    auto* button = Item<QAbstractButton>(id);
    // Disabled or hidden buttons ignore the click, as they would a user's.
    if (button && button->isEnabled() && !button->isHidden()) button->click();
}

void CDialog::SelectAsUser(int id, int position) {
    QWidget* w = GetDlgItem(id);
    if (!w || !w->isEnabled()) return;
    // The selection is set silently, then one SelChange is sent, so the dialog hears exactly one
    // notification as if the user had chosen.
    ListSetCurSel(id, position);
    Send(id, Notify::SelChange);
}

void CDialog::DoubleClickAsUser(int id, int position) {
    // Only list boxes take a double click; combo boxes are ignored.
    if (!IsListBox(GetDlgItem(id))) return;
    ListSetCurSel(id, position);
    Send(id, Notify::DblClk);
}

void CDialog::ChooseMenuCommand(int id) {
    // trigger emits triggered, which the connection made in Create turns into a Clicked
    // notification; disabled items do nothing.
    if (QAction* action = MenuAction(id); action && action->isEnabled()) action->trigger();
}

}  // namespace ui
