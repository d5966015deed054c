#pragma once

#include <string>
#include <vector>

#include "robotdb/ai_crawler_list.h"
#include "rules/ai_crawler_rules.h"
#include "ui/dialog.h"

class QTreeWidgetItem;
namespace ui {
class CCheckTree;
}

// "Block AI Crawlers": one check box per AI crawler of the shipped list, grouped by what the
// crawler does; OK blocks the checked ones and unblocks the un-checked ones in the document.
class CAiCrawlerDlg final : public ui::CDialog {
    Q_OBJECT

public:
    static constexpr int kIdd = 171;
    static constexpr int kIdCrawlers = 1201;
    static constexpr int kIdListInfo = 1202;
    static constexpr int kIdSelectAll = 1203;
    static constexpr int kIdSelectNone = 1204;

    // rules: the document's rules, which OK changes; programDirectory: the folder of the list.
    CAiCrawlerDlg(CAiCrawlerRules& rules, std::string programDirectory, QWidget* parent = nullptr);

    // The crawlers shown, in the order of the check boxes.
    const CAiCrawlerList::Loaded& List() const { return m_list; }
    // What OK did to the document.
    const CAiCrawlerRules::Outcome& Outcome() const { return m_outcome; }

    ui::CCheckTree* Tree() const;
    // The check box of a listed agent (any letter case); nullptr when the list has none.
    QTreeWidgetItem* ChoiceOf(const std::string& agent) const;
    // The text under the list: its date and size, or why it could not be read.
    static std::string ListInfoText(const CAiCrawlerList::Loaded& list);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSelectAll();
    void OnSelectNone();

    CAiCrawlerRules& m_rules;
    std::string m_programDirectory;
    CAiCrawlerList::Loaded m_list;
    std::vector<QTreeWidgetItem*> m_choices;  // one per crawler of m_list, in its order
    std::vector<bool> m_wasBlocked;           // the document's state when the dialog opened
    CAiCrawlerRules::Outcome m_outcome;

    static const ui::CommandTable<CAiCrawlerDlg> kCommands;
};
