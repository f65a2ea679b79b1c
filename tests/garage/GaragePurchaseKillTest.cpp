// A car purchase killed at random moments, as the store's own crash test kills its writer: a
// child process buys a car again and again (the fixture locks it again and refunds it in one
// commit between purchases) while the parent SIGKILLs it at a random moment. Whatever the
// moment, the profile left on disk holds the money and the car together: either the car is
// still locked and the money all there, or the car is unlocked and exactly its price is gone.
// Both ways of keeping the balance (plain keys and the scrambled record) are played.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "garage/GarageManager.h"
#include "garage/OWCarData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"
#include "progression/CreditsData.h"
#include "progression/OWCreditManager.h"

namespace sl {
namespace garage_purchase_kill_test {

namespace fs = std::filesystem;

constexpr int32_t kStart = 1000000;
constexpr int32_t kPrice = 7000;

struct Shop {
    explicit Shop(const fs::path& file, bool scrambled) {
        world.SetPreferences(std::make_unique<Preferences>(file, &world.GetLog()));
        GameObject& bank = world.CreateObject(OWCreditManager::kObjectName);
        credits = &bank.AddComponent<OWCreditManager>();
        credits->SetScriptable = scrambled;
        GameObject& screen = world.CreateObject("GarageMainUI");
        screen.SetActive(false);
        garage = &screen.AddComponent<GarageManager>();
        car->CarName = "Kit";
        car->CarDsiplayName = "Kit Coupe";
        car->CarPrice = kPrice;
        car->locked = true;
        garage->CarData = {car};
        garage->creditManager = credits;
        car->LoadCarData(world);
        screen.SetActive(true);
    }
    int32_t Money() {
        credits->UpdateCredits();
        return credits->TotalMoney;
    }

    World world{3};
    OWCreditManager* credits = nullptr;
    GarageManager* garage = nullptr;
    std::shared_ptr<OWCarData> car = std::make_shared<OWCarData>();
};

// The child: buys, reports, sells back, forever. Never returns.
[[noreturn]] void BuyForever(const fs::path& file, bool scrambled, int reportFd) {
    Shop shop(file, scrambled);
    if (shop.Money() == 0) {
        shop.credits->AddMoney(kStart);
        shop.world.Prefs().Save();
    }
    for (int32_t n = 0;; ++n) {
        shop.garage->BuyCar();
        if (shop.car->locked) _exit(3);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
        // Back to the start in one commit, so only the purchase's own commits are on trial.
        shop.car->locked = true;
        shop.car->WriteCarData(shop.world.Prefs());
        if (scrambled) {
            shop.credits->creditData->TotalMoney += kPrice;
            shop.credits->creditData->SaveCreditsData(shop.world.Prefs());
        } else {
            shop.world.Prefs().SetInt(keys::Money, shop.world.Prefs().GetInt(keys::Money) + kPrice);
        }
        shop.world.Prefs().Save();
    }
}

TEST(GaragePurchaseKill, APurchaseKilledAtAnyMomentNeverGivesACarAwayNorLosesMoney) {
    static std::atomic<int> counter{0};
    const fs::path dir = fs::temp_directory_path() /
                         ("streetline-kill-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 rng(20261225);
    int unlockedSeen = 0;
    for (const bool scrambled : {false, true}) {
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(std::string(scrambled ? "scrambled" : "plain") + " round " + std::to_string(round));
            const fs::path file = dir / ((scrambled ? "s" : "p") + std::to_string(round) + ".db");
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(fds[0]);
                BuyForever(file, scrambled, fds[1]);
            }
            close(fds[1]);
            const int purchases = std::uniform_int_distribution<int>(1, 30)(rng);
            int32_t n = 0;
            for (int i = 0; i < purchases && read(fds[0], &n, sizeof n) == sizeof n; ++i) {
            }
            // Somewhere inside the next purchase or refund.
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(rng)));
            kill(pid, SIGKILL);
            while (read(fds[0], &n, sizeof n) == sizeof n) {
            }
            close(fds[0]);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own, status " << status;

            Shop after(file, scrambled);
            const bool unlocked = !after.car->locked;
            unlockedSeen += unlocked ? 1 : 0;
            EXPECT_EQ(after.Money() + (unlocked ? kPrice : 0), kStart) << (unlocked ? "unlocked" : "locked");
            if (HasFailure()) break;
        }
    }
    // The kills landed on both sides of the purchase's commit, or the test proved nothing.
    EXPECT_GT(unlockedSeen, 0);
    EXPECT_LT(unlockedSeen, 24);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace garage_purchase_kill_test
}  // namespace sl
