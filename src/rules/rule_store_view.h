#pragma once

#include <string>

class QObject;

// What the rule store tells the window that shows the working list.
class IRuleStoreView {
public:
    virtual ~IRuleStoreView() = default;
    virtual void PathInserted(int position, const std::string& path) = 0;
    virtual void PathRemoved(int position) = 0;
    virtual void PathChanged(int position, const std::string& path) = 0;
    virtual void ListCleared() = 0;
    // The button states follow the working list.
    virtual void UpdateControls() = 0;
    // A process report line ("::..."), shown only while process report mode is on.
    virtual void ReportProcessLine(const std::string& line) = 0;
    // Owner of the store's message boxes.
    virtual QObject* MessageOwner() = 0;
};
