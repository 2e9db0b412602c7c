// The processor time of a process and all its descendants, read from /proc: every thread's time
// on a processor in nanoseconds (/proc/PID/task/TID/schedstat), so that a page that uses a few
// milliseconds a second is measured as finely as the clock ticks of /proc/PID/stat never would.
// Each process is named by its Chromium role (--type=..., the utility's sub-type), "browser" for
// the one without a type.
'use strict';
const fs = require('fs');

function read(file) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch {
    return null;  // the process or thread has just ended
  }
}

function childrenOf() {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = read(`/proc/${name}/stat`);
    if (!stat) continue;
    // The command's name may hold spaces and brackets: the fields follow the last ")".
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
  }
  return children;
}

function role(pid) {
  // Chromium rewrites its processes' titles: the arguments may be parted by spaces, not NULs.
  const argv = (read(`/proc/${pid}/cmdline`) || '').split(/[\0 ]/);
  const option = (name) => (argv.find((a) => a.startsWith(`--${name}=`)) || '').slice(name.length + 3);
  const type = option('type');
  if (!type) return 'browser';
  const sub = option('utility-sub-type');
  return sub ? `${type} ${sub.replace(/\.mojom\..*$/, '')}` : type;
}

// {threads: Map "pid/tid" -> ns, roles: Map pid -> role} for the tree under `root` (itself left out).
function sample(root) {
  const children = childrenOf();
  const threads = new Map();
  const roles = new Map();
  const pending = [...(children.get(root) || [])];
  while (pending.length) {
    const pid = pending.pop();
    pending.push(...(children.get(pid) || []));
    roles.set(pid, role(pid));
    let tids = [];
    try {
      tids = fs.readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tids) {
      const schedstat = read(`/proc/${pid}/task/${tid}/schedstat`);
      if (schedstat) threads.set(`${pid}/${tid}`, Number(schedstat.split(' ')[0]));
    }
  }
  return {threads, roles};
}

// Seconds of processor time between two samples, in all and by role. A thread that began after
// the first sample counts from nothing; one that ended before the second is lost (`lost` counts
// them; an idle browser starts and ends hardly any).
function used(before, after) {
  const byRole = {};
  let total = 0;
  for (const [key, ns] of after.threads) {
    const seconds = (ns - (before.threads.get(key) || 0)) / 1e9;
    const name = after.roles.get(Number(key.split('/')[0]));
    byRole[name] = (byRole[name] || 0) + seconds;
    total += seconds;
  }
  const lost = [...before.threads.keys()].filter((key) => !after.threads.has(key)).length;
  return {total, byRole, lost};
}

module.exports = {sample, used};
