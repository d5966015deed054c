#pragma once

#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <string>

#include "platform/seam.h"
#include "ui/dialog.h"
#include "ui/modal_hook.h"

// Runs a benchmark body inside each modal run of a dialog of class D, then closes the dialog.
template <class D>
class InsideDialog final : public ui::IModalHook {
public:
    explicit InsideDialog(std::function<void(D&)> body = {}) : m_body(std::move(body)) {}

    int RunModal(ui::CDialog& dialog) override {
        if (m_body) m_body(static_cast<D&>(dialog));
        dialog.EndDialog(kIdCancel);
        return kIdCancel;
    }
    int RunPopupMenu(const ui::MenuTemplate&) override { return 0; }

private:
    std::function<void(D&)> m_body;
    ScopedSeam<ui::IModalHook> m_seam{this};
};

// A program folder of its own, with a known robots database of the given size.
class BenchFolder final {
public:
    explicit BenchFolder(int robots) {
        std::ofstream out((m_dir.path() + "/robots.rdb").toStdString(), std::ios::binary);
        for (int i = 0; i < robots; ++i) {
            const std::string n = std::to_string(i);
            out << "Example Crawler " << n << "\xFF"
                << "ExampleBot-" << n << "\xFF"
                << "Search engine indexing\xFF"
                << "A crawler that indexes pages\xFE"
                   "for a search engine.\xFF"
                << "Example Inc.\xFFhttps://crawler.example/" << n << "\r\n";
        }
    }

    std::string Home() const { return (m_dir.path() + "/").toStdString(); }

private:
    QTemporaryDir m_dir;
};
