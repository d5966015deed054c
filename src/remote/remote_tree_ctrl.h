#pragma once

#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "remote/remote_site_observer.h"

// The remote site as a tree from the document root down. It only shows: an expansion or a
// collapse asks its owner for the item's listing, and the listings the site sends are put under
// their items.
class CRemoteTreeCtrl final : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr const char* kNoConnection = "No Open FTP Connection";
    static constexpr const char* kPlaceholder = "1";

    // Where the tree's requests go.
    struct Owner {
        // An item was expanded or collapsed: its listing is wanted (the texts of the item and
        // its ancestors below the root, top first; none for the root). False when no listing
        // can start now: the item keeps its children.
        std::function<bool(std::vector<std::string>)> listRequested;
        // A file was double-clicked (posted, so it runs after the click's own handling).
        std::function<void()> remoteFileDoubleClicked;
    };

    explicit CRemoteTreeCtrl(QWidget* parent = nullptr);
    ~CRemoteTreeCtrl() override;

    void SetOwner(Owner owner) { m_owner = std::move(owner); }

    // "No Open FTP Connection" as the first item, without lines at the root.
    void ShowNoConnection();
    // The root item of a new connection, showing the document root, with a placeholder under it
    // until its listing comes.
    void ShowRoot(const std::string& documentRoot);
    // Replaces the children of the item the listing names (nothing happens when it is gone);
    // the walk down the document root's path expands it too.
    void ApplyListing(const RemoteListed& listed);
    // Selects the item the walk ended on and shows it in bold.
    void SelectWalked(const std::vector<std::string>& textsBelowRoot);
    void DeleteAllItems();

    // A root item is shown: the tree lists what is expanded.
    bool HasConnection() const { return m_bConnected; }
    // The picture of an item (its index in the image list).
    static int PictureOf(const QTreeWidgetItem* item);
    // The texts of the item and its ancestors below the root item, top first; empty for the root.
    static std::vector<std::string> TextsBelowRoot(const QTreeWidgetItem* item);
    // The item with these texts below the root; the root for none; null when there is none.
    QTreeWidgetItem* FindItem(const std::vector<std::string>& textsBelowRoot) const;
    // The items shown (every ancestor expanded), top to bottom.
    std::vector<QTreeWidgetItem*> ShownItems() const;

private:
    void OnItemExpanding(QTreeWidgetItem* item);
    void OnDoubleClick();
    void Insert(QTreeWidgetItem* parent, const std::string& text, int picture);

    Owner m_owner;
    bool m_bConnected = false;
    // Set while the tree expands an item itself: that expansion asks for no listing.
    bool m_bApplying = false;
    std::vector<QIcon> m_images;
};
