#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "remote/remote_site.h"

// Drives a CRemoteSite as the main window would, without one: keeps everything the site tells,
// and answers its questions from a script. A question the script does not expect fails the
// test (and is answered No).
class SiteDriver final : public IRemoteSiteObserver, public IRemoteSiteQuestions {
public:
    using Lines = std::vector<std::string>;

    // What the tree would be told, one line each: "root /home/u", "no connection",
    // "listed docs: a 1, b 1", "walk home/u", "accepted WEBROOT".
    Lines tree;
    Lines lines;
    std::vector<RemoteMessage> messages;
    RemoteSiteState state;
    std::vector<UploadResult> uploads;
    std::vector<DownloadResult> downloads;

    // The scripted answers, taken in order, and what was asked.
    std::deque<CertificateQuestion::Answer> trustAnswers;
    std::vector<CertificateQuestion> trustAsked;
    std::deque<UploadChoice> locationAnswers;
    std::vector<UploadLocationQuestion> locationAsked;
    std::deque<bool> rootAnswers;
    Lines rootAsked;
    std::deque<HostKeyQuestion::Answer> hostKeyAnswers;
    std::vector<HostKeyQuestion> hostKeyAsked;
    std::deque<std::optional<std::string>> passphraseAnswers;
    std::vector<PassphraseQuestion> passphraseAsked;
    // Set: the next upload-location question is held here, unanswered, for the test to answer.
    bool holdLocation = false;
    Reply<UploadChoice> heldLocation;

    // Serves the UI thread until done() holds.
    static void WaitFor(const std::function<bool()>& done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Serves the UI thread until the site has carried out every command given.
    void WaitIdle(const CRemoteSite& site) const {
        WaitFor([&site] { return site.State().IsIdle(); });
    }
    // The status lines from the first one equal to first (all of them when it is not there).
    Lines LinesFrom(const std::string& first) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == first) return Lines(lines.begin() + static_cast<long>(i), lines.end());
        return lines;
    }
    // The last listing told for the item with these texts, as "name picture" each.
    Lines ChildrenOf(const Lines& texts) const {
        for (auto it = listed.rbegin(); it != listed.rend(); ++it)
            if (it->textsBelowRoot == texts) {
                Lines children;
                for (const RemoteListing::Child& child : it->listing.children)
                    children.push_back(child.name + " " + std::to_string(child.picture));
                return children;
            }
        return {};
    }
    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    void StatusLines(const Lines& made) override {
        // The status area splits a line at its CR LF.
        for (const std::string& line : made) {
            size_t from = 0;
            for (size_t at; (at = line.find("\r\n", from)) != std::string::npos; from = at + 2)
                lines.push_back(line.substr(from, at - from));
            lines.push_back(line.substr(from));
        }
    }
    void Message(const RemoteMessage& message) override { messages.push_back(message); }
    void StateChanged(const RemoteSiteState& changed) override { state = changed; }
    void RootShown(const std::string& documentRoot) override {
        tree.push_back("root " + documentRoot);
    }
    void NoConnection() override { tree.push_back("no connection"); }
    void Listed(const RemoteListed& listing) override {
        listed.push_back(listing);
        std::string line = "listed ";
        for (const std::string& text : listing.textsBelowRoot) line += text + "/";
        tree.push_back(line + (listing.expand ? " (walk)" : ""));
    }
    void WalkEnded(const Lines& selected) override {
        std::string line = "walk";
        for (const std::string& text : selected) line += " " + text;
        tree.push_back(line);
    }
    void DocumentRootAccepted(const std::string& name) override {
        tree.push_back("accepted " + name);
    }
    void UploadEnded(const UploadResult& result) override { uploads.push_back(result); }
    void DownloadEnded(const DownloadResult& result) override { downloads.push_back(result); }

    void AskTrust(const CertificateQuestion& question,
                  Reply<CertificateQuestion::Answer> reply) override {
        trustAsked.push_back(question);
        if (trustAnswers.empty()) ADD_FAILURE() << "a certificate question nobody expected";
        reply(Next(trustAnswers, CertificateQuestion::Answer{}));
    }
    void AskUploadLocation(const UploadLocationQuestion& question,
                           Reply<UploadChoice> reply) override {
        locationAsked.push_back(question);
        if (holdLocation) {
            holdLocation = false;
            heldLocation = std::move(reply);
            return;
        }
        if (locationAnswers.empty()) ADD_FAILURE() << "an upload location question nobody expected";
        reply(Next(locationAnswers, UploadChoice::kCancelled));
    }
    void AskDocumentRoot(const std::string& name, Reply<bool> reply) override {
        rootAsked.push_back(name);
        if (rootAnswers.empty()) ADD_FAILURE() << "a document-root offer nobody expected: " << name;
        reply(Next(rootAnswers, false));
    }
    void AskHostKey(const HostKeyQuestion& question,
                    Reply<HostKeyQuestion::Answer> reply) override {
        hostKeyAsked.push_back(question);
        if (hostKeyAnswers.empty()) ADD_FAILURE() << "a host key question nobody expected";
        reply(Next(hostKeyAnswers, HostKeyQuestion::Answer{}));
    }
    void AskPassphrase(const PassphraseQuestion& question,
                       Reply<std::optional<std::string>> reply) override {
        passphraseAsked.push_back(question);
        if (passphraseAnswers.empty()) ADD_FAILURE() << "a passphrase question nobody expected";
        reply(Next(passphraseAnswers, std::optional<std::string>()));
    }

private:
    template <class T>
    static T Next(std::deque<T>& answers, T otherwise) {
        if (answers.empty()) return otherwise;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<RemoteListed> listed;
};
