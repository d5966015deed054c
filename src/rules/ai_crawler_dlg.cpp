/*
 * Shows the shipped AI crawler list as a check tree grouped by purpose. Each box starts checked
 * when the document's rules already block that agent. OnInitDialog loads the list and fills
 * m_choices and m_wasBlocked side by side. OnOK compares each box with its starting state and asks
 * about agents with other rules before it changes anything. It then passes every change to
 * CAiCrawlerRules::Apply in one call and keeps the Outcome for the caller.
 */
#include "rules/ai_crawler_dlg.h"

#include <QTextDocument>

#include "platform/prompter.h"
#include "platform/strings.h"
#include "ui/check_tree.h"
#include "ui/icons.h"

using namespace ui;

namespace {

using A = CAiCrawlerDlg;

// The crawler list is a custom control built by the lambda as a CCheckTree, which Tree() fetches
// by kIdCrawlers.
const DialogTemplate kTemplate{
    A::kIdd,
    "Block AI Crawlers",
    320,
    250,
    kDlgCentered,
    {
        // The blank inside "Disallow: /" never breaks the line.
        {kIdStatic, Ctl::Label,
         "Each checked crawler gets a group of its own with \"Disallow:\u00a0/\", which keeps "
         "it out of the whole site. Un-checking one removes its group when that is all it holds.",
         7, 7, 306, 18},
        {kIdStatic, Ctl::Label, "&AI crawlers:", 7, 29, 150, 9},
        {A::kIdCrawlers, Ctl::Custom, "", 7, 40, 306, 158, kVScroll, 0,
         [](QWidget* parent) { return new CCheckTree(parent); }},
        // Several lines: the reason a list cannot be read names its whole path.
        {A::kIdListInfo, Ctl::Edit, "", 7, 201, 306, 23, kMultiline | kReadOnly | kVScroll, 0,
         nullptr, "About the list"},
        {A::kIdSelectAll, Ctl::PushButton, "Select &all", 7, 229, 55, 14},
        {A::kIdSelectNone, Ctl::PushButton, "Select &none", 66, 229, 55, 14},
        {kIdOk, Ctl::DefPushButton, "OK", 204, 229, 50, 14},
        {kIdCancel, Ctl::PushButton, "Cancel", 263, 229, 50, 14},
    },
    nullptr,
    kIconVantor,
};

}  // namespace

// Only the two select buttons need rows; OK reaches OnOK as an override.
const CommandTable<CAiCrawlerDlg> CAiCrawlerDlg::kCommands = {
    {kIdSelectAll, Notify::Clicked, &A::OnSelectAll},
    {kIdSelectNone, Notify::Clicked, &A::OnSelectNone},
};

CAiCrawlerDlg::CAiCrawlerDlg(CAiCrawlerRules& rules, std::string programDirectory, QWidget* parent)
    : CDialog(kTemplate, parent), m_rules(rules), m_programDirectory(std::move(programDirectory)) {
    UseCommandTable(this, kCommands);
}

CCheckTree* CAiCrawlerDlg::Tree() const {
    return Item<CCheckTree>(kIdCrawlers);
}

std::string CAiCrawlerDlg::ListInfoText(const CAiCrawlerList::Loaded& list) {
    // A load error replaces the whole text. Otherwise a list without a date and with 12 crawlers
    // reads "List of unknown date: 12 crawlers."
    if (!list.error.empty()) return list.error;
    const std::string count = std::to_string(list.crawlers.size()) + " crawlers";
    return (list.date.empty() ? "List of unknown date: " : "List of " + list.date + ": ") + count +
           ".";
}

bool CAiCrawlerDlg::OnInitDialog() {
    // Read now, so that a list replaced while the program runs is the one shown.
    m_list = CAiCrawlerList::Load(m_programDirectory);
    SetDlgItemText(kIdListInfo, ListInfoText(m_list));
    CCheckTree* tree = Tree();
    tree->setColumnCount(2);
    tree->setHeaderLabels({QStringLiteral("User agent"), QStringLiteral("Operator")});
    tree->setColumnWidth(0, ToPixelsX(130));
    // Groups appear in kPurposes order, and only crawlers whose purpose matches one of them get a
    // box.
    for (const CAiCrawlerList::Purpose purpose : CAiCrawlerList::kPurposes) {
        QTreeWidgetItem* group = nullptr;
        int count = 0;
        for (const CAiCrawlerList::Crawler& crawler : m_list.crawlers) {
            if (crawler.purpose != purpose) continue;
            // The group is made on its first crawler, so a purpose with no crawlers shows no
            // header.
            if (!group) group = tree->AddGroup(CAiCrawlerList::PurposeName(purpose));
            // The starting check comes from StateOf, which counts the list being edited as the
            // agent's rules.
            const bool blocked = CAiCrawlerRules::IsBlocked(m_rules.StateOf(crawler.agent));
            const QString agent = QString::fromStdString(crawler.agent);
            const QString operatorName = QString::fromStdString(crawler.operatorName);
            QTreeWidgetItem* item =
                tree->AddChoice(group, {agent, operatorName}, agent + ", " + operatorName, blocked);
            std::string tip = crawler.function;
            if (!crawler.description.empty()) tip += "\n\n" + crawler.description;
            // A "<" in the list's text is shown as written, never taken for markup.
            const QString about = QString::fromStdString(tip);
            // convertFromPlainText escapes the text, so markup characters in the list show
            // literally in the tooltip.
            item->setToolTip(0, Qt::convertFromPlainText(about, Qt::WhiteSpaceNormal));
            item->setData(0, Qt::AccessibleDescriptionRole, about);
            m_choices.push_back(item);
            // Kept beside m_choices so OnOK can see which boxes the user changed.
            m_wasBlocked.push_back(blocked);
            ++count;
        }
        // The count is known only after the inner loop, so the header is rewritten to "<purpose
        // name> (4)" for four crawlers.
        if (group)
            group->setText(
                0, QStringLiteral("%1 (%2)").arg(CAiCrawlerList::PurposeName(purpose)).arg(count));
    }
    // With no boxes, for example after a read error, the select buttons are disabled and focus
    // goes to Cancel.
    const bool any = !m_choices.empty();
    EnableDlgItem(kIdSelectAll, any);
    EnableDlgItem(kIdSelectNone, any);
    if (any) tree->setCurrentItem(m_choices.front());
    SetFocusTo(any ? kIdCrawlers : kIdCancel);
    return true;
}

QTreeWidgetItem* CAiCrawlerDlg::ChoiceOf(const std::string& agent) const {
    for (size_t i = 0; i < m_choices.size(); ++i)
        if (EqualsNoCase(m_list.crawlers[i].agent, agent)) return m_choices[i];
    return nullptr;
}

void CAiCrawlerDlg::OnSelectAll() {
    Tree()->CheckAll(true);
}

void CAiCrawlerDlg::OnSelectNone() {
    Tree()->CheckAll(false);
}

void CAiCrawlerDlg::OnOK() {
    std::vector<CAiCrawlerRules::Block> block;
    std::vector<std::string> unblock;
    for (size_t i = 0; i < m_choices.size(); ++i) {
        const bool checked = m_choices[i]->checkState(0) == Qt::Checked;
        // Unchanged boxes are skipped, so agents that were already blocked are not applied again.
        if (checked == m_wasBlocked[i]) continue;
        const std::string& agent = m_list.crawlers[i].agent;
        if (!checked) {
            // Unblocking asks nothing: Apply itself leaves alone agents with more than "Disallow:
            // /".
            unblock.push_back(agent);
            continue;
        }
        CAiCrawlerRules::Block b{agent, CAiCrawlerRules::Existing::Keep};
        // Every question comes before any change, so that Cancel leaves the document as it was.
        if (m_rules.StateOf(agent) == CAiCrawlerRules::State::Other) {
            switch (ShowMessageBox(this, m_rules.ReplaceQuestion(agent), "Block AI Crawlers",
                                   MbIcon::Question, MbButtons::YesNoCancel, kIdNo)) {
                case kIdYes:
                    b.existing = CAiCrawlerRules::Existing::Replace;
                    break;
                case kIdNo:
                    break;
                // Cancel, or closing the box, returns before Apply: the dialog stays open and the
                // collected lists are dropped.
                default:
                    return;
            }
        }
        block.push_back(std::move(b));
    }
    // All blocks and unblocks go to Apply in a single call, which makes them one undo step.
    m_outcome = m_rules.Apply(block, unblock);
    EndDialog(kIdOk);
}
