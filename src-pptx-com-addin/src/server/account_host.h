// The add-in's update side and notification window as the host runs them on
// PowerPoint's UI thread: this thread's update checker (the Updates tab's
// state, "Check now", the ready state the ribbon shows, the restart into a
// new version, which asks the kept Application to quit), and the hidden
// notification window made at the deferred start-up, whose messages and
// timers bring the workers' news to this thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/com/unknown.h"
#include "src-pptx-com-addin/src/update/update_check.h"

namespace kg::addin {

// This UI thread's checker on the machine's registry, processes and
// updater; made on first use.
update::UpdateChecker& ui_update_checker();
// What that checker runs on: the machine's services, the kept Application's
// Quit and the notification window for the worker's result.
update::UpdateServices machine_update_services();
// Replaces this thread's checker (tests that start no real updater).
void use_ui_update_checker_for_tests(std::unique_ptr<update::UpdateChecker> checker);

// Deferred start-up: keeps the Application (for the restart's Quit and
// the overlay), makes the notification window with its two timers once per
// process (WARN "sign-in: no notification window (<error>)" when it cannot
// be made), retries old revocations, restores the stored session and
// applies the sign-in: the overlay and the module toolbar exist exactly
// while a user is signed in.
void start_auth_at_startup(platform::com::IDispatch* application);
// "Sign-in changed" on this thread: the overlay and the module toolbar
// installed or removed, the ribbon asked again, the update-ready state
// refreshed. Nothing before the start-up ran.
void apply_sign_in_change();
// Disconnection: releases the kept Application and forgets what this
// thread showed (the overlay goes with the connection; the window stays).
void release_notification_application();

// The process's sign-in as the ribbon and automation read it.
bool is_signed_in();

// The version of an installed update waiting for a restart.
std::optional<std::string> update_ready_pending();

}  // namespace kg::addin
