// Named codes of the command options that the actions of the setting,
// penalty and reserve-cost commands test. The codes are those of the command
// table; a few actions also test codes that their command does not register,
// which only a command-definition file of the decoder can give.
#pragma once

#include <cstdint>

namespace option_code {

inline constexpr int32_t kNone = 0;  // no option: marks what happens when none listed is given

inline constexpr int32_t kStart = 54;
inline constexpr int32_t kEnd = 55;
inline constexpr int32_t kRamping = 64;
inline constexpr int32_t kOverflow = 66;
inline constexpr int32_t kGen = 70;
inline constexpr int32_t kHead = 84;
inline constexpr int32_t kOn = 85;
inline constexpr int32_t kOff = 86;
inline constexpr int32_t kRequest = 87;
inline constexpr int32_t kPrimal = 91;
inline constexpr int32_t kDual = 92;
inline constexpr int32_t kBaropt = 93;
inline constexpr int32_t kHybbaropt = 94;
inline constexpr int32_t kLp = 100;
inline constexpr int32_t kAll = 105;
inline constexpr int32_t kLoad = 106;
inline constexpr int32_t kReservoir = 107;
inline constexpr int32_t kEndpoint = 108;
inline constexpr int32_t kDischarge = 109;
inline constexpr int32_t kNetprimal = 111;
inline constexpr int32_t kNetdual = 112;
inline constexpr int32_t kUp = 134;
inline constexpr int32_t kDown = 135;
inline constexpr int32_t kPowerlimit = 136;
inline constexpr int32_t kAbsolute = 138;
inline constexpr int32_t kReserve = 141;
inline constexpr int32_t kPlant = 144;
inline constexpr int32_t kMinPCon = 145;
inline constexpr int32_t kMaxPCon = 146;
inline constexpr int32_t kMinQCon = 147;
inline constexpr int32_t kMaxQCon = 148;
inline constexpr int32_t kGate = 149;
inline constexpr int32_t kSoftPPenalty = 150;
inline constexpr int32_t kSoftQPenalty = 151;
inline constexpr int32_t kContinue = 155;
inline constexpr int32_t kStop = 156;
inline constexpr int32_t kNotSet = 162;
inline constexpr int32_t kMip = 170;
inline constexpr int32_t kIncr = 171;
inline constexpr int32_t kOverflowTimeAdjust = 174;
inline constexpr int32_t kBypass = 175;
inline constexpr int32_t kSpill = 176;
inline constexpr int32_t kSchedule = 177;
inline constexpr int32_t kOpportunistic = 189;
inline constexpr int32_t kAuto = 190;
inline constexpr int32_t kDeterministic = 191;
inline constexpr int32_t kMerge = 200;
inline constexpr int32_t kNoScale = 204;
inline constexpr int32_t kDefault = 205;
inline constexpr int32_t kAggressive = 206;
inline constexpr int32_t kMiddle = 211;
inline constexpr int32_t kWeak = 217;
inline constexpr int32_t kOptimized = 244;
inline constexpr int32_t kInterpolate = 247;
inline constexpr int32_t kSystem = 254;
inline constexpr int32_t kConcurrentLp = 258;
inline constexpr int32_t kMin = 280;
inline constexpr int32_t kVolume = 301;
inline constexpr int32_t kInputOnly = 303;
inline constexpr int32_t kCompressTxy = 304;
inline constexpr int32_t kCompressConnection = 306;
inline constexpr int32_t kFcrN = 325;
inline constexpr int32_t kFcrD = 326;
inline constexpr int32_t kFrr = 327;
inline constexpr int32_t kRr = 328;
inline constexpr int32_t kMultipleFiles = 335;
inline constexpr int32_t kOutputOnly = 337;
inline constexpr int32_t kAvailable = 339;
inline constexpr int32_t kSpinning = 340;

}  // namespace option_code
