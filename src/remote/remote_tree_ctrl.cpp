/*
 * Shows the remote site as a one-column tree whose last top-level item is the document root, and
 * every lookup goes down from that item by the texts of its descendants. ShowRoot, ApplyListing
 * and SelectWalked put the site's results in, while expansions, collapses and double-clicks go out
 * through the Owner callbacks. m_bConnected gates every lookup and request, and m_bApplying keeps
 * the tree's own expansions from asking for listings.
 */
#include "remote/remote_tree_ctrl.h"

#include <iterator>

#include "platform/text_encoding.h"
#include "remote/remote_tree_rules.h"
#include "ui/icons.h"

namespace {

// Each item keeps its picture index under this role, so PictureOf reads it back without looking at
// the icon.
constexpr int kPictureRole = Qt::UserRole;

// The bitmaps of the image list, in the order of the pictures.
constexpr int kImageList[] = {
    ui::kBitmapNoConnection, ui::kBitmapFolder,  ui::kBitmapDocument, ui::kBitmapHtml,
    ui::kBitmapWord,         ui::kBitmapNotepad, ui::kBitmapProgram,  ui::kBitmapRobot,
};

// Items hold display text; this turns it back into the site's text, so it compares equal with the
// names a listing gives.
std::string TextOf(const QTreeWidgetItem* item) {
    return FromDisplayText(item->text(0));
}

}  // namespace

CRemoteTreeCtrl::CRemoteTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    // The pictures are drawn when an item first shows them.
    m_images.resize(std::size(kImageList));
    connect(this, &QTreeWidget::itemExpanded, this, &CRemoteTreeCtrl::OnItemExpanding);
    connect(this, &QTreeWidget::itemCollapsed, this, &CRemoteTreeCtrl::OnItemExpanding);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &CRemoteTreeCtrl::OnDoubleClick);
}

CRemoteTreeCtrl::~CRemoteTreeCtrl() = default;

void CRemoteTreeCtrl::DeleteAllItems() {
    m_bConnected = false;
    clear();
}

// The picture is stored even when it has no icon: a number outside the image list gives an item
// without one. Each icon is loaded at most once, by the first item that uses it.
void CRemoteTreeCtrl::Insert(QTreeWidgetItem* parent, const std::string& text, int picture) {
    auto* item = new QTreeWidgetItem(QStringList(ToDisplayText(text)));
    item->setData(0, kPictureRole, picture);
    if (picture >= 0 && picture < static_cast<int>(m_images.size())) {
        QIcon& image = m_images[static_cast<size_t>(picture)];
        if (image.isNull()) image = QIcon(ui::LoadBitmap(kImageList[picture]));
        item->setIcon(0, image);
    }
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
}

void CRemoteTreeCtrl::ShowNoConnection() {
    m_bConnected = false;
    setRootIsDecorated(false);
    Insert(nullptr, kNoConnection, kPictureNoConnection);
    // The message sits first, above anything a cancelled logon left.
    if (topLevelItemCount() > 1) insertTopLevelItem(0, takeTopLevelItem(topLevelItemCount() - 1));
}

// The root goes last among the top-level items, after any no-connection message, which is where
// FindItem looks; its one child, with the same text, gives it an expand arrow until a listing
// replaces it.
void CRemoteTreeCtrl::ShowRoot(const std::string& documentRoot) {
    const std::string rootText = RootItemText(documentRoot);
    Insert(nullptr, rootText, kPictureFolder);
    Insert(topLevelItem(topLevelItemCount() - 1), rootText, kPictureFolder);
    m_bConnected = true;
}

int CRemoteTreeCtrl::PictureOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kPictureRole).toInt() : -1;
}

// Stops at the top-level item, whose own text is left out: for b under a under the root the result
// is {a, b}.
std::vector<std::string> CRemoteTreeCtrl::TextsBelowRoot(const QTreeWidgetItem* item) {
    std::vector<std::string> texts;
    for (; item && item->parent(); item = item->parent()) texts.insert(texts.begin(), TextOf(item));
    return texts;
}

// When siblings share a text, the first one wins.
QTreeWidgetItem* CRemoteTreeCtrl::FindItem(const std::vector<std::string>& textsBelowRoot) const {
    if (!m_bConnected || topLevelItemCount() == 0) return nullptr;
    QTreeWidgetItem* item = topLevelItem(topLevelItemCount() - 1);
    for (const std::string& text : textsBelowRoot) {
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < item->childCount() && !found; ++i)
            if (TextOf(item->child(i)) == text) found = item->child(i);
        if (!found) return nullptr;
        item = found;
    }
    return item;
}

std::vector<QTreeWidgetItem*> CRemoteTreeCtrl::ShownItems() const {
    std::vector<QTreeWidgetItem*> shown;
    // Parents before children, so the order matches the rows top to bottom; children of a
    // collapsed item are skipped.
    std::function<void(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* item) {
        shown.push_back(item);
        if (item->isExpanded())
            for (int i = 0; i < item->childCount(); ++i) visit(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i) visit(topLevelItem(i));
    return shown;
}

void CRemoteTreeCtrl::ApplyListing(const RemoteListed& listed) {
    QTreeWidgetItem* item = FindItem(listed.textsBelowRoot);
    if (!item) return;
    qDeleteAll(item->takeChildren());
    for (const RemoteListing::Child& child : listed.listing.children) {
        Insert(item, child.name, child.picture);
        // A directory gets a placeholder child so it can be expanded, which then asks for its real
        // listing.
        if (child.isDirectory)
            Insert(item->child(item->childCount() - 1), kPlaceholder, kPictureFolder);
    }
    if (listed.expand) {
        // Without this flag the expansion would reach OnItemExpanding and ask for the same listing
        // again.
        m_bApplying = true;
        expandItem(item);
        m_bApplying = false;
    }
    // For the root item, the lines at the root show only when the listing gave it children.
    if (!item->parent()) setRootIsDecorated(item->childCount() > 0);
}

void CRemoteTreeCtrl::SelectWalked(const std::vector<std::string>& textsBelowRoot) {
    QTreeWidgetItem* item = FindItem(textsBelowRoot);
    if (!item) return;
    setCurrentItem(item);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
}

void CRemoteTreeCtrl::OnItemExpanding(QTreeWidgetItem* item) {
    // Nothing is asked before a root is shown or while the owner has set no callback.
    if (!item || !m_bConnected || m_bApplying || !m_owner.listRequested) return;
    // The children go at once: the listing puts the new ones in.
    if (m_owner.listRequested(TextsBelowRoot(item))) qDeleteAll(item->takeChildren());
}

void CRemoteTreeCtrl::OnDoubleClick() {
    QTreeWidgetItem* item = currentItem();
    // Only a selected item that is not a folder counts, and only while a root is shown.
    if (!m_bConnected || !item || !item->isSelected() || PictureOf(item) == kPictureFolder) return;
    if (!m_owner.remoteFileDoubleClicked) return;
    // Posted, so the click's own handling ends first; dropped if the tree goes meanwhile.
    QMetaObject::invokeMethod(this, m_owner.remoteFileDoubleClicked, Qt::QueuedConnection);
}
