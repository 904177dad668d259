-- SPDX-License-Identifier: MIT
-- End-to-end test of korvax-lsp with Neovim as the client: diagnostics with
-- their ranges and codes, completion, hover, an edit that clears the error,
-- formatting.
-- Run: KORVAX_LSP=/path/to/korvax-lsp nvim --headless -n -i NONE -u e2e.lua
local here = vim.fn.fnamemodify(debug.getinfo(1, 'S').source:sub(2), ':p:h')
local checks = dofile(here .. '/../../support/nvim/checks.lua')
local check, finish = checks.check, checks.finish

local server = os.getenv('KORVAX_LSP')
local dir = vim.fn.tempname()
vim.fn.mkdir(dir, 'p')
local lines = {
  '(defrule (true)',
  '  => (chat-to-all "h\195\169llo") (trian militiaman))',
}
vim.fn.writefile(lines, dir .. '/main.per')

vim.cmd('autocmd BufRead,BufNewFile *.per setfiletype per')
local client_id = vim.lsp.start_client({ name = 'korvax', cmd = { server }, root_dir = dir })
check(client_id ~= nil, 'the server starts')
vim.cmd('edit ' .. dir .. '/main.per')
local buf = vim.api.nvim_get_current_buf()
check(vim.bo[buf].filetype == 'per', 'a .per file has the per file type')
vim.lsp.buf_attach_client(buf, client_id)

-- Diagnostics: one, on "trian", whose byte column lies one past its UTF-16
-- column (the e acute before it is one unit and two bytes).
vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 20)
local d = vim.diagnostic.get(buf)
check(#d == 1, 'one diagnostic, got ' .. #d)
if d[1] then
  check(d[1].lnum == 1 and d[1].col == 29 and d[1].end_lnum == 1 and d[1].end_col == 34,
        string.format('range of trian, got %d:%d-%d:%d', d[1].lnum, d[1].col, d[1].end_lnum, d[1].end_col))
  local code = d[1].code or (d[1].user_data and d[1].user_data.lsp and d[1].user_data.lsp.code)
  check(code == 'K007', 'code K007, got ' .. tostring(code))
  check(d[1].severity == vim.diagnostic.severity.ERROR, 'an error')
end

local uri = vim.uri_from_bufnr(buf)
local function request(method, params)
  local answers = vim.lsp.buf_request_sync(buf, method, params, 5000) or {}
  local a = answers[client_id]
  return a and a.result
end

-- Completion where "tr" is typed: the actions that begin so.
local completion = request('textDocument/completion',
  { textDocument = { uri = uri }, position = { line = 1, character = 30 } })
local labels = {}
for _, item in ipairs((completion and completion.items) or {}) do labels[item.label] = item end
check(labels['train'] ~= nil, 'completion offers train')
check(labels['true'] == nil, 'completion offers no fact among actions')
check(labels['train'] and labels['train'].detail == '(train unit)', 'train carries its signature')

-- Hover on chat-to-all: its signature and what its parameter takes.
local hover = request('textDocument/hover',
  { textDocument = { uri = uri }, position = { line = 1, character = 9 } })
local text = hover and hover.contents and hover.contents.value or ''
check(text:find('(chat-to-all string)', 1, true) ~= nil, 'hover shows the signature: ' .. text)
check(text:find('string: a string', 1, true) ~= nil, 'hover names the parameter type')

-- Mend the typo: the diagnostics clear.
vim.api.nvim_buf_set_text(buf, 1, 29, 1, 34, { 'train' })
vim.wait(10000, function() return #vim.diagnostic.get(buf) == 0 end, 20)
check(#vim.diagnostic.get(buf) == 0, 'the diagnostics clear once the typo is mended')

-- And new errors appear where they are typed, every one of them.
vim.api.nvim_buf_set_lines(buf, 2, 2, false,
  { '(defrule (fod-amount > 1) => (resign))', '(defrule (true) => (resign 7))' })
vim.wait(10000, function() return #vim.diagnostic.get(buf) > 1 end, 20)
local p = vim.diagnostic.get(buf)
table.sort(p, function(x, y) return x.lnum < y.lnum end)
check(#p == 2, 'two diagnostics, got ' .. #p)
check(p[1] ~= nil and p[1].lnum == 2 and p[1].col == 10 and p[1].end_col == 20,
      'the first new error is marked where it is typed')
check(p[2] ~= nil and p[2].lnum == 3, 'the second new error is marked on its line')

-- Formatting the buffer: the server's one edit lays every rule out, the
-- e acute kept (the edit's columns are UTF-16 units).
local format = vim.lsp.buf.format or function(options) vim.lsp.buf.formatting_sync(nil, options.timeout_ms) end
format({ timeout_ms = 5000 })
local formatted = table.concat(vim.api.nvim_buf_get_lines(buf, 0, -1, false), '\n')
local expected = table.concat({
  '(defrule', '\t(true)', '=>', '\t(chat-to-all "h\195\169llo")', '\t(train militiaman)', ')',
  '(defrule', '\t(fod-amount > 1)', '=>', '\t(resign)', ')',
  '(defrule', '\t(true)', '=>', '\t(resign 7)', ')' }, '\n')
check(formatted == expected, 'formatting lays the rules out, got:\n' .. formatted)

vim.lsp.stop_client(client_id)
vim.wait(2000, function() return vim.lsp.get_client_by_id(client_id) == nil end, 20)
vim.fn.delete(dir, 'rf')
finish()
