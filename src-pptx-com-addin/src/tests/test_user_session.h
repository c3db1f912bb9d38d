// The server tests' machine: the credential store is one in memory, and the
// process's one sign-in starts signed in from a test session restored as
// PowerPoint restores a returning user's. A test that signs out signs the
// test user in again before it ends.
#pragma once

namespace kg::addin::testing {

// Stores the test session under the current home's target and restores it
// (the stored-token check runs against a closed local port and keeps the
// user signed in); waits for the account workers. The current home gets a
// settings file naming that port unless it names a service already.
void sign_in_test_user();

// Signs the user out as the Sign out button does (the token's revocation
// fails at the closed port and the token stays queued); waits for the
// account workers. The current home gets the settings file as above.
void sign_out_test_user();

// Waits until no account worker runs.
void wait_for_account_workers();

}  // namespace kg::addin::testing
