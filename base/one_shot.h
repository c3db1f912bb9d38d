// A channel that carries exactly one value from a worker thread to the
// thread that asked for it. The receiving end polls without waiting; when
// the sending end goes away without sending (the worker ended or was never
// started), the receiver sees the channel disconnected. A send to a
// receiver that has gone is dropped without a trace.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace kg {

namespace one_shot_detail {
template <class T>
struct Shared {
    std::mutex mutex;
    std::optional<T> value;
    bool sender_gone = false;
};
}  // namespace one_shot_detail

template <class T>
class OneShotSender {
public:
    explicit OneShotSender(std::shared_ptr<one_shot_detail::Shared<T>> shared) : shared_(std::move(shared)) {}
    OneShotSender(OneShotSender&&) noexcept = default;
    // The sender replaced closes first: its receiver sees it gone.
    OneShotSender& operator=(OneShotSender&& other) noexcept {
        if (this != &other) {
            close();
            shared_ = std::move(other.shared_);
        }
        return *this;
    }
    OneShotSender(const OneShotSender&) = delete;
    OneShotSender& operator=(const OneShotSender&) = delete;
    ~OneShotSender() { close(); }

    // Delivers the value; a second send is dropped.
    void send(T value) {
        if (!shared_) return;
        {
            std::lock_guard lock(shared_->mutex);
            if (!shared_->value) shared_->value = std::move(value);
        }
        close();
    }

private:
    void close() {
        if (!shared_) return;
        {
            std::lock_guard lock(shared_->mutex);
            shared_->sender_gone = true;
        }
        shared_.reset();
    }
    std::shared_ptr<one_shot_detail::Shared<T>> shared_;
};

template <class T>
class OneShotReceiver {
public:
    enum class State { Pending, Delivered, Disconnected };
    OneShotReceiver() = default;  // a receiver with no sender: disconnected
    explicit OneShotReceiver(std::shared_ptr<one_shot_detail::Shared<T>> shared) : shared_(std::move(shared)) {}

    // The value when it has come (taken once), else whether one may still come.
    State try_receive(std::optional<T>& out) {
        if (!shared_) return State::Disconnected;
        std::lock_guard lock(shared_->mutex);
        if (shared_->value) {
            out = std::move(shared_->value);
            shared_->value.reset();
            shared_->sender_gone = true;
            return State::Delivered;
        }
        return shared_->sender_gone ? State::Disconnected : State::Pending;
    }

private:
    std::shared_ptr<one_shot_detail::Shared<T>> shared_;
};

template <class T>
std::pair<OneShotSender<T>, OneShotReceiver<T>> one_shot_channel() {
    auto shared = std::make_shared<one_shot_detail::Shared<T>>();
    return {OneShotSender<T>(shared), OneShotReceiver<T>(shared)};
}

}  // namespace kg
