// Usage analytics, the social-network install notice and the native services.
// Nothing leaves the device: analytics go to a log in the save folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// What the platform does for the native services; the window build opens
// addresses with the system's handler, the headless build records the calls.
class NativeServices {
public:
    virtual ~NativeServices() = default;
    virtual void openUrl(const std::string& url) = 0;
    virtual void composeMail(const std::string& to, const std::string& subject, const std::string& body) = 0;
    virtual void rateApp(const std::string& appPackage) = 0;
    virtual void publishInstall(const std::string& appId) = 0;
};

class RecordingNativeServices : public NativeServices {
public:
    void openUrl(const std::string& url) override { calls.push_back("openUrl " + url); }
    void composeMail(const std::string& to, const std::string& subject, const std::string&) override {
        calls.push_back("mail " + to + " " + subject);
    }
    void rateApp(const std::string& appPackage) override { calls.push_back("rate " + appPackage); }
    void publishInstall(const std::string&) override { calls.push_back("publishInstall"); }
    std::vector<std::string> calls;
};

// Opens addresses with xdg-open, without a shell.
class DesktopNativeServices : public NativeServices {
public:
    void openUrl(const std::string& url) override;
    void composeMail(const std::string& to, const std::string& subject, const std::string& body) override;
    void rateApp(const std::string& appPackage) override;
    void publishInstall(const std::string&) override {}
};

class Services {
public:
    Services(std::string logPath, std::unique_ptr<NativeServices> native);
    void analyticsInit(const std::string& key);
    void logEvent(const std::string& name);
    const std::vector<std::string>& events() const { return events_; }
    bool analyticsReady() const { return ready_; }
    NativeServices& native() { return *native_; }
    // The headless recorder, or null in the window build.
    RecordingNativeServices* recorder() { return dynamic_cast<RecordingNativeServices*>(native_.get()); }

private:
    std::string logPath_;
    std::unique_ptr<NativeServices> native_;
    std::vector<std::string> events_;
    bool ready_ = false;
};

namespace analytics {
void init(const std::string& key);
void logEvent(const std::string& name);
}  // namespace analytics

namespace native {
void openUrl(const std::string& url);
void composeMail(const std::string& to, const std::string& subject, const std::string& body = "");
void rateApp(const std::string& appPackage);
void publishInstall(const std::string& appId);
}  // namespace native

}  // namespace engine
