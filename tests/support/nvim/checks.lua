-- SPDX-License-Identifier: MIT
-- The checks of the headless Neovim tests: each failure is kept, and finish
-- prints them and quits with the status that says whether there were any.
--   local t = dofile(path .. '/checks.lua'); t.check(ok, what); ...; t.finish()
local M = { failures = {} }

function M.check(ok, what)
  if not ok then table.insert(M.failures, what) end
end

function M.finish()
  for _, f in ipairs(M.failures) do io.stderr:write('FAIL: ' .. f .. '\n') end
  io.stderr:write(#M.failures == 0 and 'ok\n' or '')
  vim.cmd(#M.failures == 0 and 'qa!' or 'cq!')
end

return M
