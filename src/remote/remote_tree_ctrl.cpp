#include "remote/remote_tree_ctrl.h"

#include <QGuiApplication>

#include "remote/remote_tree_rules.h"
#include "platform/text_encoding.h"
#include "platform/ui_thread.h"
#include "ui/icons.h"

namespace {

constexpr int kPictureRole = Qt::UserRole;

// The bitmaps of the image list, in the order of the pictures.
constexpr int kImageList[] = {
    ui::kBitmapNoConnection, ui::kBitmapFolder,  ui::kBitmapDocument, ui::kBitmapHtml,
    ui::kBitmapWord,         ui::kBitmapNotepad, ui::kBitmapProgram,  ui::kBitmapRobot,
};

// The wait cursor for as long as the scope lasts.
class WaitCursor final {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

std::string TextOf(const QTreeWidgetItem* item) {
    return FromDisplayText(item->text(0));
}

}  // namespace

CRemoteTreeCtrl::CRemoteTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    for (int bitmap : kImageList) m_images.emplace_back(ui::LoadBitmap(bitmap));
    connect(this, &QTreeWidget::itemExpanded, this, &CRemoteTreeCtrl::OnItemExpanding);
    connect(this, &QTreeWidget::itemCollapsed, this, &CRemoteTreeCtrl::OnItemExpanding);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &CRemoteTreeCtrl::OnDoubleClick);
}

CRemoteTreeCtrl::~CRemoteTreeCtrl() = default;

void CRemoteTreeCtrl::ResetTree() {
    m_pFtp = nullptr;
    m_bRobotsFound = false;
    m_bCommonRootFound = false;
    m_hExpandItem = nullptr;
    m_strExpandPath.clear();
    m_strDocRoot.clear();
    m_hOwner = nullptr;
}

void CRemoteTreeCtrl::SetDocumentRoot(const std::string& root) {
    m_strDocRoot = NormalizeDocumentRoot(root);
}

void CRemoteTreeCtrl::DeleteAllItems() {
    // A listing that is still waiting for its worker must not fill an item that is gone.
    m_hExpandItem = nullptr;
    ++m_nGeneration;
    clear();
}

void CRemoteTreeCtrl::Insert(QTreeWidgetItem* parent, const std::string& text, int picture) {
    auto* item = new QTreeWidgetItem(QStringList(ToDisplayText(text)));
    item->setData(0, kPictureRole, picture);
    if (picture >= 0 && picture < static_cast<int>(m_images.size()))
        item->setIcon(0, m_images[static_cast<size_t>(picture)]);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
}

int CRemoteTreeCtrl::PictureOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kPictureRole).toInt() : -1;
}

std::vector<std::string> CRemoteTreeCtrl::TextsBelowRoot(const QTreeWidgetItem* item) {
    std::vector<std::string> texts;
    for (; item && item->parent(); item = item->parent()) texts.insert(texts.begin(), TextOf(item));
    return texts;
}

std::string CRemoteTreeCtrl::RemotePathOf(const QTreeWidgetItem* item) const {
    if (!item->parent()) return TextOf(item);
    return ::RemotePathOf(TextsBelowRoot(item), m_strDocRoot);
}

std::vector<QTreeWidgetItem*> CRemoteTreeCtrl::ShownItems() const {
    std::vector<QTreeWidgetItem*> shown;
    std::function<void(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* item) {
        shown.push_back(item);
        if (item->isExpanded())
            for (int i = 0; i < item->childCount(); ++i) visit(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i) visit(topLevelItem(i));
    return shown;
}

void CRemoteTreeCtrl::SetBusy(bool busy) {
    {
        std::lock_guard<std::mutex> lock(m_busyMutex);
        m_bBusy.store(busy);
    }
    if (!busy) m_idle.notify_all();
}

void CRemoteTreeCtrl::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(m_busyMutex);
    m_idle.wait(lock, [this] { return !m_bBusy.load(); });
}

void CRemoteTreeCtrl::InitTree(const Owner* owner, CFtpConnectionSlot* connection) {
    const WaitCursor wait;
    m_hOwner = owner;
    if (!connection) {
        setRootIsDecorated(false);
        Insert(nullptr, kNoConnection, kPictureNoConnection);
        // The message sits first, above anything a cancelled logon left.
        if (topLevelItemCount() > 1)
            insertTopLevelItem(0, takeTopLevelItem(topLevelItemCount() - 1));
        m_pFtp = nullptr;
        return;
    }
    m_pFtp = connection;
    if (owner && owner->statusLine) owner->statusLine("Preparing FTP find connection to server.");
    const std::string rootText = RootItemText(m_strDocRoot);
    Insert(nullptr, rootText, kPictureFolder);
    QTreeWidgetItem* root = topLevelItem(topLevelItemCount() - 1);
    Insert(root, rootText, kPictureFolder);
    const int generation = m_nGeneration;
    expandItem(root);
    if (generation != m_nGeneration) return;
    if (root->childCount() == 0) {
        setRootIsDecorated(false);
        return;
    }
    setRootIsDecorated(true);
    WalkDocumentRoot(root);
}

void CRemoteTreeCtrl::WalkDocumentRoot(QTreeWidgetItem* current) {
    for (const std::string& component : DocumentRootComponents(m_strDocRoot)) {
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; current && i < current->childCount() && !found; ++i)
            if (TextOf(current->child(i)) == component) found = current->child(i);
        if (!found) return;
        if (found->childCount() == 0) {
            setCurrentItem(found);
            QFont bold = found->font(0);
            bold.setBold(true);
            found->setFont(0, bold);
            return;
        }
        const int generation = m_nGeneration;
        expandItem(found);
        if (generation != m_nGeneration) return;
        current = found;
    }
}

void CRemoteTreeCtrl::OnItemExpanding(QTreeWidgetItem* item) {
    if (!item || !m_pFtp || IsBusy()) return;
    ListDirectory(item);
}

void CRemoteTreeCtrl::ListDirectory(QTreeWidgetItem* item) {
    const Owner* owner = m_hOwner;
    const CRemoteLister::Options options =
        owner && owner->options ? owner->options() : CRemoteLister::Options{};
    m_strExpandPath = RemotePathOf(item);
    m_hExpandItem = item;
    const bool isRoot = item->parent() == nullptr;
    SetBusy(true);
    m_bCommonRootFound = false;
    m_bRobotsFound = false;
    m_bLoading = true;
    qDeleteAll(item->takeChildren());
    setEnabled(false);

    RemoteListing listing;
    const std::string path = m_strExpandPath;
    const std::string root = m_strDocRoot;
    const std::string folder = m_strProgramFolder;
    CFtpConnectionSlot* slot = m_pFtp;
    std::function<void(const std::string&)> status =
        owner ? owner->statusLine : std::function<void(const std::string&)>();
    RunOnWorkerServingUi([&] {
        const CRemoteLister lister(folder, status);
        const CFtpConnectionSlot::Lease lease = slot->Borrow();
        if (lease) {
            listing = lister.ListDirectory(*lease.get(), path, isRoot, root, options);
            return;
        }
        if (status) status(CRemoteLister::kNoFiles);
        listing.empty = true;
        listing.children.push_back({CRemoteLister::kEmptyItem, kPictureRobot, false});
    });
    if (owner && owner->listed) owner->listed();

    if (m_hExpandItem == item) {
        for (const RemoteListing::Child& child : listing.children) {
            Insert(item, child.name, child.picture);
            if (child.isDirectory)
                Insert(item->child(item->childCount() - 1), kPlaceholder, kPictureFolder);
        }
    }
    m_bLoading = false;
    setEnabled(true);
    m_bRobotsFound = listing.robotsFound;
    m_bCommonRootFound = listing.commonRootFound;
    for (RemoteListing::Notice notice : listing.notices) {
        if (!owner) break;
        if (notice == RemoteListing::Notice::kRobotsFound && owner->robotsFound)
            owner->robotsFound();
        if (notice == RemoteListing::Notice::kCommonRootFound && owner->commonRootFound)
            owner->commonRootFound();
    }
    SetBusy(false);
    if (owner && owner->idle) owner->idle();
}

void CRemoteTreeCtrl::OnDoubleClick() {
    QTreeWidgetItem* item = currentItem();
    if (!m_pFtp || !item || !item->isSelected() || PictureOf(item) == kPictureFolder) return;
    if (!m_hOwner || !m_hOwner->remoteFileDoubleClicked) return;
    // Posted, so the click's own handling ends first; dropped if the tree goes meanwhile.
    QMetaObject::invokeMethod(this, m_hOwner->remoteFileDoubleClicked, Qt::QueuedConnection);
}
