// What a player pays natively, against the budgets: node bench/budgets.mjs <streetlife_bench> [N]
//   - a steady frame of the game screen: instructions (callgrind, when valgrind is installed; a
//     busy machine does not move them) and time,
//   - one fresh draw,
//   - a life saved to the store and read back, in memory.
// Times are CPU time per iteration (the machine may be shared: time spent waiting for a core is
// not the player's), the median, min and max of N repetitions (default 9). OVER marks a miss.
import { execFileSync, spawnSync } from "node:child_process";

const [bench, repetitionsText = "9"] = process.argv.slice(2);
if (!bench) {
  console.error("usage: node bench/budgets.mjs <streetlife_bench> [repetitions]");
  process.exit(2);
}
const repetitions = Number(repetitionsText);

const BUDGETS = [
  { name: "BM_SteadyGameSceneFrame", label: "steady game-screen frame", unit: "us", budget: 0.5 },
  { name: "BM_FreshDraw", label: "fresh draw", unit: "ns", budget: 50 },
  { name: "BM_SaveAndLoadLife", label: "save + load of a life, in memory", unit: "us", budget: 20 },
];
const INSTRUCTIONS_BUDGET = 5000;

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const over = (miss) => (miss ? "  OVER" : "");

const filter = `^(${BUDGETS.map((b) => b.name).join("|")})$`;
const out = execFileSync(bench, [`--benchmark_filter=${filter}`, `--benchmark_repetitions=${repetitions}`,
  "--benchmark_format=json"], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"], maxBuffer: 1 << 26 });
const runs = JSON.parse(out).benchmarks.filter((b) => b.run_type === "iteration");
console.log(`native budgets (release build; ${repetitions} repetitions each, median (min–max)):`);
for (const b of BUDGETS) {
  const times = sorted(runs.filter((r) => r.run_name === b.name || r.name === b.name).map((r) => {
    const scale = { ns: 1, us: 1e3, ms: 1e6 }[r.time_unit] / { ns: 1, us: 1e3 }[b.unit];
    return r.cpu_time * scale;
  }));
  if (!times.length) {
    console.log(`  ${b.label}: not measured`);
    continue;
  }
  const median = times[Math.floor(times.length / 2)];
  const f = (x) => `${x.toFixed(x < 10 ? 3 : 1)} ${b.unit}`;
  console.log(`  ${b.label.padEnd(34)} ${f(median)} (${f(times[0])}–${f(times[times.length - 1])}, N=${times.length})` +
    ` budget ${b.budget} ${b.unit}${over(median > b.budget)}`);
}

// Instructions of one steady frame: only the frames themselves are counted.
const grind = spawnSync("valgrind", ["--tool=callgrind", "--callgrind-out-file=/dev/null",
  "--toggle-collect=*SteadyFrame*", bench, "--benchmark_filter=^BM_SteadyGameSceneFrame$",
  "--benchmark_min_time=0.05", "--benchmark_format=json"], { encoding: "utf8", maxBuffer: 1 << 26 });
if (grind.error) {
  console.log("  instructions per steady frame: not measured (no valgrind)");
} else {
  const collected = Number((grind.stderr.match(/Collected : (\d+)/) || [])[1]);
  const frames = JSON.parse(grind.stdout).benchmarks[0].iterations;
  const perFrame = collected / frames;
  console.log(`  instructions per steady frame (callgrind, ${frames} frames): ${perFrame.toFixed(0)}` +
    ` budget ${INSTRUCTIONS_BUDGET}${over(perFrame > INSTRUCTIONS_BUDGET)}`);
}
